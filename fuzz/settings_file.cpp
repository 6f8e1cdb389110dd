// The settings file as the program finds it in its data folder at start. Whatever it holds, the
// settings load (a damaged file is set aside), every value reads as each type, and what is saved
// loads again to the same values.

#include "Fuzz.h"

#include "engine/log/Log.h"
#include "engine/settings/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

using namespace Velkaro;
using Fuzz::Check;

namespace
{

QDateTime Now()
{
    return QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
}

bool SameReal(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    const QString path = QDir(folder.path()).filePath(Engine::Settings::FileName.toString());
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly), "the settings file can be written");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    // The keys, as far as the file is an object; the settings offer no list of their own.
    const QJsonDocument document = QJsonDocument::fromJson(Fuzz::Bytes(data, size).toByteArray());
    const QStringList keys = document.isObject() ? document.object().keys() : QStringList();

    Engine::Log log;
    Engine::Settings first(folder.path(), log, Now);
    for (const QString& key : keys)
    {
        first.GetString(key);
        first.GetInt(key, -7);
        first.GetReal(key, -7.5);
    }
    Check(first.Save(), "the settings save");
    Engine::Settings second(folder.path(), log, Now);
    for (const QString& key : keys)
    {
        Check(first.Has(key) == second.Has(key), "a saved key loads again");
        Check(first.GetString(key) == second.GetString(key), "a saved text loads again");
        Check(first.GetInt(key, -7) == second.GetInt(key, -7), "a saved integer loads again");
        Check(SameReal(first.GetReal(key, -7.5), second.GetReal(key, -7.5)), "a saved real loads again");
    }
    return 0;
}
