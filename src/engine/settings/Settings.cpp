/*
 * Holds each setting as a text, an integer or a real and converts it when it is read, not when it
 * is stored. The constructor loads the JSON file into the map, the getters and setters work on
 * that map alone, and Save writes all of it back. A getter gives its fallback both for an absent
 * key and for a value that does not convert. Problems with the file are logged and do not stop the
 * caller.
 */
#include "engine/settings/Settings.h"

#include "engine/log/Log.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace Velkaro::Engine
{

namespace
{

constexpr qint64 MaxFileBytes = qint64{16} * 1024 * 1024;

// Gives the integer equal to value, or nothing: 7.0 gives 7, while 2.5 and 3000000000 give
// nothing.
std::optional<int> WholeInt(double value)
{
    // Both bounds are exact doubles, so whole values in between convert without loss.
    if (!(value >= double(std::numeric_limits<int>::min()) && value <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    if (std::trunc(value) != value)
        return std::nullopt;
    return int(value);
}

// Reads an optional sign and then ASCII digits up to the end. Blanks between sign and digits, a
// decimal point or a lone sign give nothing.
std::optional<int> IntFromText(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+'))
    {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    qint64 magnitude = 0;
    for (const QChar c : text)
    {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        // The limit is one above the largest int so that "-2147483648" passes; the same digits
        // without the minus are refused after the loop. Stopping here also keeps the 64-bit
        // magnitude from overflowing on a long text.
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<double> RealFromText(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok); // always the C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whole numbers in full ("3000000000", not "3e+09"), others in the shortest form that reads back the same.
QString RealText(double value)
{
    // Below 1e15 a double holds whole numbers exactly and they fit 64 bits, so the cast loses
    // nothing.
    if (std::trunc(value) == value && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

Settings::Settings(QString folder, Log& log, UtcClock utcNow)
    : _path(folder.isEmpty() ? QString() : QDir(folder).filePath(FileName.toString())), _log(log),
      _utcNow(std::move(utcNow))
{
    if (!_path.isEmpty())
        Load();
}

QString Settings::GetString(const QString& key, const QString& fallback) const
{
    const auto found = _values.constFind(key);
    if (found == _values.constEnd())
        return fallback;
    // Each branch must return a QString, since std::visit needs one result type for all
    // alternatives.
    return std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>)
                return value;
            else if constexpr (std::is_same_v<T, int>)
                return QString::number(value);
            else
                return RealText(value);
        },
        *found);
}

// The text "42" and the real 42.0 both give 42; the text "4x" and the real 2.5 give the fallback.
int Settings::GetInt(const QString& key, int fallback) const
{
    const auto found = _values.constFind(key);
    if (found == _values.constEnd())
        return fallback;
    const std::optional<int> value = std::visit(
        [](const auto& stored) -> std::optional<int> {
            using T = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<T, QString>)
                return IntFromText(stored);
            else if constexpr (std::is_same_v<T, int>)
                return stored;
            else
                return WholeInt(stored);
        },
        *found);
    return value.value_or(fallback);
}

double Settings::GetReal(const QString& key, double fallback) const
{
    const auto found = _values.constFind(key);
    if (found == _values.constEnd())
        return fallback;
    const std::optional<double> value = std::visit(
        [](const auto& stored) -> std::optional<double> {
            using T = std::decay_t<decltype(stored)>;
            // An int converts to double exactly, so only a text can fail here.
            if constexpr (std::is_same_v<T, QString>)
                return RealFromText(stored);
            else
                return double(stored);
        },
        *found);
    return value.value_or(fallback);
}

void Settings::SetString(const QString& key, const QString& value)
{
    // Replaces the old value together with its type, so a key that held a number now holds a text.
    _values.insert(key, value);
}

void Settings::SetInt(const QString& key, int value)
{
    _values.insert(key, value);
}

void Settings::SetReal(const QString& key, double value)
{
    // JSON output would turn such a value into null, which Load drops.
    if (!std::isfinite(value))
    {
        _log.Warning("[Settings] A real that is not finite is not stored. Key={0}", key);
        return;
    }
    _values.insert(key, value);
}

bool Settings::Save()
{
    // Without a file there is nothing to write, and that counts as success.
    if (_path.isEmpty())
        return true;
    QJsonObject root;
    // The variant's three types map to JSON strings and numbers, the two kinds that Load accepts.
    for (auto entry = _values.constBegin(); entry != _values.constEnd(); ++entry)
        root.insert(entry.key(), std::visit([](const auto& value) { return QJsonValue(value); }, entry.value()));
    QString error;
    if (WriteDataFile(_path, QJsonDocument(root).toJson(QJsonDocument::Indented), &error))
        return true;
    _log.Warning("[Settings] Settings not saved. File={0}, Reason={1}", _path, error);
    return false;
}

void Settings::Load()
{
    const DataFileContent file = ReadDataFile(_path, MaxFileBytes);
    if (file.status == DataFileContent::Status::Missing)
        return;
    // Starts as the read error, so an unreadable file and one that does not parse end in the same
    // branch below. Empty means the content can be used.
    QString damage = file.error;
    QJsonObject root;
    if (file.status == DataFileContent::Status::Read)
    {
        QJsonParseError parse{};
        const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &parse);
        if (parse.error != QJsonParseError::NoError)
            damage = QStringLiteral("%1 at offset %2").arg(parse.errorString()).arg(parse.offset);
        else if (!document.isObject())
            damage = QStringLiteral("Not a JSON object");
        else
            root = document.object();
    }
    if (!damage.isEmpty())
    {
        _log.Warning("[Settings] Settings file damaged; set aside, starting empty. File={0}, SetAside={1}, Reason={2}",
                     _path, SetAsideDamagedFile(_path, _utcNow()), damage);
        return;
    }
    for (auto entry = root.constBegin(); entry != root.constEnd(); ++entry)
    {
        // Only strings and numbers are taken. Booleans, nulls, arrays and nested objects are
        // dropped, and the next Save writes the file without them.
        const QJsonValue value = entry.value();
        if (value.isString())
            _values.insert(entry.key(), value.toString());
        else if (value.isDouble())
        {
            // A whole real was written like an integer; it reads back the same either way.
            const double number = value.toDouble();
            // The number 5.0 comes back as the int 5 and 2.5 as a real; 3000000000 is whole but
            // too large for an int, so it stays a real.
            if (const auto whole = WholeInt(number))
                _values.insert(entry.key(), *whole);
            else
                _values.insert(entry.key(), number);
        }
        else
            _log.Warning("[Settings] A stored value of unknown type is dropped. Key={0}", entry.key());
    }
}

} // namespace Velkaro::Engine
