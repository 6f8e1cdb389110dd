/*
 * Answers questions about how the process was started from stored copies of its arguments and
 * variables. OfProcess copies the whole environment up front, so a variable changed later in the
 * process does not show here. The lookups only read those copies.
 */
#include "engine/system/Environment.h"

#include "engine/text/Blank.h"
#include <QProcessEnvironment>

namespace Velkaro::Engine
{

Environment::Environment(QStringList arguments, QHash<QString, QString> variables, bool headless)
    : _arguments(std::move(arguments)), _variables(std::move(variables)), _headless(headless)
{
}

Environment Environment::OfProcess(QStringList arguments, bool headless)
{
    const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
    QHash<QString, QString> variables;
    for (const QString& name : process.keys())
        variables.insert(name, process.value(name));
    return Environment(std::move(arguments), std::move(variables), headless);
}

bool Environment::HasFlag(QStringView name) const
{
    return std::ranges::any_of(
        _arguments, [name](const QString& argument) { return argument.compare(name, Qt::CaseInsensitive) == 0; });
}

std::optional<QString> Environment::ValueAfter(QStringView name) const
{
    // Stops one short of the end, since a name in last place has no value. The next argument is
    // taken even when it looks like an option: "-a -b" gives "-b" for "-a".
    for (qsizetype index = 0; index + 1 < _arguments.size(); ++index)
    {
        if (_arguments[index].compare(name, Qt::CaseInsensitive) == 0 && !IsBlank(_arguments[index + 1]))
            return _arguments[index + 1];
    }
    return std::nullopt;
}

std::optional<QString> Environment::Variable(const QString& name) const
{
    const auto found = _variables.constFind(name);
    // A variable set to an empty text is found and returned as such; only an unset one gives none.
    if (found == _variables.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace Velkaro::Engine
