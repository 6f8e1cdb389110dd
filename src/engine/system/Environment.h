#pragma once
// What the process was started with: its command-line arguments (the program's path first) and its
// environment variables, as a snapshot taken once, so that a test hands in its own. Option names are
// compared ignoring case; variable names exactly.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace Velkaro::Engine
{

class Environment
{
public:
    Environment() = default;
    Environment(QStringList arguments, QHash<QString, QString> variables, bool headless = false);

    // The arguments given and the variables of this process. headless: the process runs without a
    // window.
    static Environment OfProcess(QStringList arguments, bool headless);

    const QStringList& Arguments() const { return _arguments; }
    bool IsHeadless() const { return _headless; }

    // Whether some argument equals name, ignoring case.
    bool HasFlag(QStringView name) const;
    // The argument after the first occurrence of name (ignoring case) that is followed by one that is
    // not blank: "-vkrRoom" in "-vkrRoom '' -vkrRoom A" gives "A". None when no occurrence qualifies.
    std::optional<QString> ValueAfter(QStringView name) const;
    // The variable's value, or none when it is not set.
    std::optional<QString> Variable(const QString& name) const;

private:
    QStringList _arguments;
    QHash<QString, QString> _variables;
    bool _headless = false;
};

} // namespace Velkaro::Engine
