#pragma once
// A scene: a named tree of objects, loaded whole and replaced whole. Objects kept across scene loads
// live in the runtime's persistent scene. Lookups by name are indexed; "the first" object means the
// first in depth-first order.

#include "engine/objects/Object.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Velkaro::Engine
{

enum class NameRule
{
    Exact,               // ordinal, case-sensitive
    TrimmedIgnoringCase, // both sides trimmed of white space, compared ignoring case
};

class Scene
{
public:
    Scene(Runtime& runtime, QString name, bool persistent);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const QString& Name() const { return _name; }
    Runtime& GetRuntime() const { return _runtime; }
    bool IsPersistent() const { return _persistent; }
    // True once the scene has finished loading: from then on new components wake at once.
    bool IsLoaded() const { return _loaded; }

    Object& CreateObject(QString name, Object* parent = nullptr);
    std::span<const std::unique_ptr<Object>> Roots() const { return _roots; }

    // The first object of this scene with the name, depth first; inactive ones only when asked.
    Object* Find(QStringView name, NameRule rule, bool includeInactive = true) const;
    std::vector<Object*> FindAll(QStringView name, NameRule rule, bool includeInactive = true) const;
    // Every object depth first; visit returns false to stop.
    void ForEach(const std::function<bool(Object&)>& visit, bool includeInactive = true) const;

    template <class T>
    T* FindComponent(bool includeInactive = false) const
    {
        T* result = nullptr;
        ForEach(
            [&](Object& object) {
                result = object.GetComponent<T>();
                return result == nullptr;
            },
            includeInactive);
        return result;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const
    {
        std::vector<T*> result;
        ForEach(
            [&](Object& object) {
                for (const auto& component : object.Components())
                    if (auto* found = dynamic_cast<T*>(component.get()); found && !component->IsDestroyed())
                        result.push_back(found);
                return true;
            },
            includeInactive);
        return result;
    }

    static QString FoldName(QStringView name);

private:
    friend class Object;
    friend class Runtime;

    void Index(Object& object);
    void Unindex(Object& object);
    void MarkLoaded() { _loaded = true; }

    Runtime& _runtime;
    QString _name;
    bool _persistent;
    bool _loaded = false;
    std::vector<std::unique_ptr<Object>> _roots;
    QMultiHash<QString, Object*> _byName;
    QMultiHash<QString, Object*> _byFoldedName;
};

} // namespace Velkaro::Engine
