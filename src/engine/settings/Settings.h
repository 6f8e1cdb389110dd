#pragma once
// The device's stored settings: texts, 32-bit integers and reals under text keys, kept in one JSON file
// in the data folder. Changes stay in memory until Save, which replaces the file whole. A file that
// cannot be read is set aside with a warning and the settings start empty: the program always starts.
//
// A value is read as the type asked for when it can be, without locale:
//   - an integer from a real that is whole and fits, or from a text of decimal digits with an optional
//     sign (blanks around it allowed) that fits; anything else, overflow included, gives the default;
//   - a real from an integer, or from a text that is a finite decimal number;
//   - a text from a number, as its decimal form: whole ones in full ("3000000000"), others in the
//     shortest form that reads back the same ("2.5").

#include "engine/system/DataFile.h"

#include <QHash>
#include <QString>

#include <variant>

namespace Velkaro::Engine
{

class Log;

class Settings
{
public:
    // The settings of the file "settings.json" in folder, read now; an empty folder keeps them in
    // memory only. utcNow names a set-aside file.
    Settings(QString folder, Log& log, UtcClock utcNow);
    // One owner for one file.
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    QString GetString(const QString& key, const QString& fallback = {}) const;
    int GetInt(const QString& key, int fallback = 0) const;
    double GetReal(const QString& key, double fallback = 0) const;

    void SetString(const QString& key, const QString& value);
    void SetInt(const QString& key, int value);
    // A real that is not finite is not stored (JSON has no form for it); the key keeps its value.
    void SetReal(const QString& key, double value);

    bool Has(const QString& key) const { return _values.contains(key); }
    void Delete(const QString& key) { _values.remove(key); }

    // Writes every value to the file, replacing it whole; on failure the file keeps what it held and
    // a warning is logged.
    bool Save();

    static constexpr QStringView FileName = u"settings.json";

private:
    using Value = std::variant<QString, int, double>;

    void Load();

    QString _path;
    Log& _log;
    UtcClock _utcNow;
    QHash<QString, Value> _values;
};

} // namespace Velkaro::Engine
