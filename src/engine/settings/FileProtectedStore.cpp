/*
 * Holds text values in a map in memory and mirrors them to one file sealed with libsodium's
 * secretbox. The constructor starts the library and reads the file once; lookups are then answered
 * from the map alone. A change is made on a copy of the map, which is sealed and written first and
 * becomes the live map only when the write succeeds, so a failed write leaves the values in memory
 * as they were. The key is loaded or made on demand and stays in memory until destruction.
 */
#include "engine/settings/FileProtectedStore.h"

#include "engine/log/Log.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

namespace Velkaro::Engine
{

namespace
{

constexpr QByteArrayView Magic = "VKP1";
constexpr qint64 MaxDataBytes = qint64{1024} * 1024;
// The 4-byte mark and the 24-byte nonce put the sealed part at offset 28.
constexpr qsizetype HeaderBytes = Magic.size() + crypto_secretbox_NONCEBYTES;

const unsigned char* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

unsigned char* Bytes(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

// Zeroes the buffer before releasing it, through sodium_memzero because a plain memset on a dying
// buffer may be optimised away. Pass an array that shares its data with no other: data() would
// detach a shared one, and just the new copy would be cleared.
void Wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), std::size_t(bytes.size()));
    bytes.clear();
}

} // namespace

FileProtectedStore::FileProtectedStore(QString folder, Log& log, UtcClock utcNow)
    : _keyPath(QDir(folder).filePath(KeyFileName.toString())),
      _dataPath(QDir(folder).filePath(DataFileName.toString())), _log(log), _utcNow(std::move(utcNow))
{
    // sodium_init gives 0 on the first start and 1 when the library already runs, so both count as
    // success.
    _ready = sodium_init() >= 0;
    if (!_ready)
    {
        _log.Error("[FileProtectedStore] The crypto library did not start; nothing is stored.");
        return;
    }
    Load();
}

FileProtectedStore::~FileProtectedStore()
{
    Wipe(_key);
}

std::optional<QString> FileProtectedStore::Get(const QString& key) const
{
    const auto found = _values.constFind(key);
    if (found == _values.constEnd())
        return std::nullopt;
    return *found;
}

bool FileProtectedStore::Set(const QString& key, const QString& value)
{
    if (!_ready)
        return false;
    QHash<QString, QString> values = _values;
    values.insert(key, value);
    if (!Write(values))
        return false;
    _values = std::move(values);
    return true;
}

bool FileProtectedStore::Remove(const QString& key)
{
    // An absent key needs no write, so this succeeds even when the library did not start.
    if (!_values.contains(key))
        return true;
    QHash<QString, QString> values = _values;
    values.remove(key);
    if (!Write(values))
        return false;
    _values = std::move(values);
    return true;
}

// Fills the map from the data file. Each early return leaves the map empty; a missing file is the
// normal first run and is not logged.
void FileProtectedStore::Load()
{
    DataFileContent file = ReadDataFile(_dataPath, MaxDataBytes);
    if (file.status == DataFileContent::Status::Missing)
        return;
    if (file.status == DataFileContent::Status::Unreadable)
        return SetAside(_dataPath, file.error);
    // No key is made here, since a new one could not open data sealed under another.
    if (!LoadKey())
        return SetAside(_dataPath, QStringLiteral("No key to open it"));
    const QByteArray& sealed = file.bytes;
    // The shortest valid file is 44 bytes: 28 of header and a 16-byte authentication tag around no
    // text. Checking this first keeps the size computed for the plain text from going negative.
    if (sealed.size() < HeaderBytes + qsizetype(crypto_secretbox_MACBYTES) || !sealed.startsWith(Magic))
        return SetAside(_dataPath, QStringLiteral("Not a protected store"));

    QByteArray plain(sealed.size() - HeaderBytes - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const unsigned char* nonce = Bytes(sealed) + Magic.size();
    // Opening also verifies the tag, so a changed byte in the nonce or the sealed part makes it
    // fail and nothing unverified reaches the JSON parser.
    const bool opened = crypto_secretbox_open_easy(Bytes(plain), Bytes(sealed) + HeaderBytes,
                                                   std::size_t(sealed.size() - HeaderBytes), nonce, Bytes(_key)) == 0;
    if (!opened)
    {
        Wipe(plain);
        return SetAside(_dataPath, QStringLiteral("Does not open under the key"));
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(plain, &parse);
    Wipe(plain);
    if (!document.isObject())
        return SetAside(_dataPath, QStringLiteral("Sealed content is not a JSON object"));
    const QJsonObject root = document.object();
    for (auto entry = root.constBegin(); entry != root.constEnd(); ++entry)
    {
        if (entry.value().isString())
            _values.insert(entry.key(), entry.value().toString());
    }
}

// Gives true once a key of the exact length is in memory. A missing key file is left for EnsureKey
// to create, while one that is unreadable or of another length is set aside.
bool FileProtectedStore::LoadKey()
{
    if (!_key.isEmpty())
        return true;
    DataFileContent file = ReadDataFile(_keyPath, 1024);
    if (file.status == DataFileContent::Status::Missing)
        return false;
    if (file.status == DataFileContent::Status::Read && file.bytes.size() == qsizetype(crypto_secretbox_KEYBYTES))
    {
        _key = std::move(file.bytes);
        return true;
    }
    Wipe(file.bytes);
    SetAside(_keyPath, file.error.isEmpty() ? QStringLiteral("Not a key") : file.error);
    return false;
}

bool FileProtectedStore::EnsureKey()
{
    if (LoadKey())
        return true;
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(Bytes(key));
    // The key must be on disk before anything is sealed under it; otherwise the data could not be
    // opened after a restart.
    if (QString error; !WriteDataFile(_keyPath, key, &error))
    {
        Wipe(key);
        _log.Warning("[FileProtectedStore] Key not saved; nothing is stored. File={0}, Reason={1}", _keyPath, error);
        return false;
    }
    _key = std::move(key);
    return true;
}

void FileProtectedStore::SetAside(const QString& path, const QString& reason)
{
    _log.Warning("[FileProtectedStore] Protected file damaged; set aside, starting empty. File={0}, SetAside={1}, "
                 "Reason={2}",
                 path, SetAsideDamagedFile(path, _utcNow()), reason);
}

bool FileProtectedStore::Write(const QHash<QString, QString>& values)
{
    if (!EnsureKey())
        return false;
    QJsonObject root;
    for (auto entry = values.constBegin(); entry != values.constEnd(); ++entry)
        root.insert(entry.key(), entry.value());
    QByteArray plain = QJsonDocument(root).toJson(QJsonDocument::Compact);

    // For the 9 bytes of {"a":"b"} this gives 28 + 16 + 9 = 53 bytes.
    QByteArray sealed(HeaderBytes + qsizetype(crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    std::copy(Magic.begin(), Magic.end(), sealed.begin());
    unsigned char* nonce = Bytes(sealed) + Magic.size();
    // A nonce must not repeat under the same key, so each write draws a new one instead of reusing
    // the one in the file.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(Bytes(sealed) + HeaderBytes, Bytes(plain), std::size_t(plain.size()), nonce, Bytes(_key));
    Wipe(plain);

    if (QString error; !WriteDataFile(_dataPath, sealed, &error))
    {
        _log.Warning("[FileProtectedStore] Protected values not saved. File={0}, Reason={1}", _dataPath, error);
        return false;
    }
    return true;
}

} // namespace Velkaro::Engine
