/*
 * Applies one name rule for the table views' lookups, trimming both sides and ignoring case, and
 * picks the object that hosts a new view.
 */
#include "screens/table/TableChoiceLookups.h"

#include "screens/common/ScreenObjects.h"

namespace Velkaro::UI
{

Engine::Object* TableChoiceLookups::FindSceneObject(Engine::Runtime& runtime, std::initializer_list<QStringView> names)
{
    return FindTrimmedIgnoringCase(runtime, names);
}

bool TableChoiceLookups::Matches(const QString& objectName, std::initializer_list<QStringView> names)
{
    // An all-blank object name trims to empty, so it matches just a blank entry.
    const QString trimmed = objectName.trimmed();
    for (QStringView name : names)
        if (trimmed.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Engine::Object& TableChoiceLookups::HostObject(Engine::Runtime& runtime)
{
    if (Engine::Object* canvas = FindSceneObject(runtime, {u"Canvas"}))
        return *canvas;
    return EnsureOverlayCanvas(runtime, 100);
}

} // namespace Velkaro::UI
