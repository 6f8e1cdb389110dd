#pragma once
// The protected store of a desktop device: all values in one file, encrypted and authenticated
// (XSalsa20-Poly1305, a fresh random nonce for every write) under a key made once for this
// installation and kept in a file of its own. Both files are readable by their owner alone and are
// replaced whole on every change. A data file that does not open under the key (damaged, or the key
// replaced) is set aside with a warning and the store starts empty: it fails closed. No value is ever
// written to the log.
//
// Data file: "VKP1", the 24-byte nonce, then the sealed JSON object of the values.

#include "engine/settings/ProtectedStore.h"
#include "engine/system/DataFile.h"

#include <QByteArray>
#include <QHash>

namespace Velkaro::Engine
{

class Log;

class FileProtectedStore final : public ProtectedStore
{
public:
    // Reads the store kept in folder; the key file is made on the first write.
    FileProtectedStore(QString folder, Log& log, UtcClock utcNow);
    ~FileProtectedStore() override;
    FileProtectedStore(const FileProtectedStore&) = delete;
    FileProtectedStore& operator=(const FileProtectedStore&) = delete;

    std::optional<QString> Get(const QString& key) const override;
    bool Set(const QString& key, const QString& value) override;
    bool Remove(const QString& key) override;

    static constexpr QStringView KeyFileName = u"protected.key";
    static constexpr QStringView DataFileName = u"protected.dat";

private:
    void Load();
    bool LoadKey();
    bool EnsureKey();
    void SetAside(const QString& path, const QString& reason);
    bool Write(const QHash<QString, QString>& values);

    QString _keyPath;
    QString _dataPath;
    Log& _log;
    UtcClock _utcNow;
    bool _ready = false; // the crypto library started
    QByteArray _key;     // empty until loaded or made
    QHash<QString, QString> _values;
};

} // namespace Velkaro::Engine
