/*
 * Tests a store that keeps named values sealed in one file and its key in another, both in the
 * data folder. Open makes a new store over the same folder on each call, so what a later store
 * returns was read from disk. The damage tests alter or swap a file between two opens and then
 * expect a store that is empty but can be written again. After each test the collected log lines
 * are searched for the token.
 */
#include "engine/settings/FileProtectedStore.h"

#include "engine/DataFolderFixture.h"

namespace Velkaro::Engine
{
namespace
{

const QString Token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.c2VjcmV0LXRva2Vu.sig");

class FileProtectedStoreTest : public Testing::DataFolderFixture
{
protected:
    FileProtectedStore Open() { return FileProtectedStore(Folder(), log, clock); }

    // No line of any test may hold the secret.
    void TearDown() override
    {
        // TearDown runs even when a failed ASSERT has ended the test body early.
        for (const LogLine& line : lines)
            EXPECT_FALSE(line.text.contains(Token)) << line.text.toStdString();
    }
};

TEST_F(FileProtectedStoreTest, AValueIsKeptAcrossInstancesUntilRemoved)
{
    {
        // The braces end each store before the next one opens, so nothing can be handed on in
        // memory.
        FileProtectedStore store = Open();
        EXPECT_EQ(store.Get("tarneeb.access_token"), std::nullopt);
        ASSERT_TRUE(store.Set("tarneeb.access_token", Token));
        ASSERT_TRUE(store.Set("other", QString::fromUtf8("قيمة")));
        EXPECT_EQ(store.Get("tarneeb.access_token"), Token);
    }
    {
        FileProtectedStore store = Open();
        EXPECT_EQ(store.Get("tarneeb.access_token"), Token);
        EXPECT_EQ(store.Get("other"), QString::fromUtf8("قيمة"));
        ASSERT_TRUE(store.Remove("tarneeb.access_token"));
        // Removing a name that was never set counts as success.
        EXPECT_TRUE(store.Remove("never.set"));
    }
    FileProtectedStore store = Open();
    EXPECT_EQ(store.Get("tarneeb.access_token"), std::nullopt);
    EXPECT_EQ(store.Get("other"), QString::fromUtf8("قيمة"));
    // Starting in an empty folder is normal and not damage, so it must not warn.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(FileProtectedStoreTest, TheFilesHoldNoPlainTextAndEveryWriteSealsAnew)
{
    FileProtectedStore store = Open();
    ASSERT_TRUE(store.Set("tarneeb.access_token", Token));
    const QByteArray first = Contents(FileProtectedStore::DataFileName);
    ASSERT_TRUE(store.Set("tarneeb.access_token", Token));
    const QByteArray second = Contents(FileProtectedStore::DataFileName);

    for (const QByteArray& bytes : {first, second, Contents(FileProtectedStore::KeyFileName)})
    {
        EXPECT_FALSE(bytes.contains(Token.toUtf8()));
        // The names of the values are sealed too, not only the values.
        EXPECT_FALSE(bytes.contains("tarneeb"));
    }
    // The same content gives files of equal length but different bytes, so each write must mix in
    // something new.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST_F(FileProtectedStoreTest, BothFilesAndAFolderItMadeAreForTheOwnerAlone)
{
    // The fixture's folder was made by QTemporaryDir, so only a folder that the store creates can
    // show which mode the store gives.
    const QString folder = PathOf(u"nested/data");
    FileProtectedStore store(folder, log, clock);
    ASSERT_TRUE(store.Set("tarneeb.access_token", Token));

    EXPECT_EQ(Mode(u"nested/data/protected.key"), 0600);
    EXPECT_EQ(Mode(u"nested/data/protected.dat"), 0600);
    EXPECT_EQ(Mode(u"nested/data"), 0700);
}

TEST_F(FileProtectedStoreTest, AnUnreadableStoreIsSetAsideAndTheStoreStartsEmpty)
{
    // Three kinds of damage: one bit changed in the last byte, which leaves the length and the
    // beginning intact; a file cut to 10 bytes; and a longer text that was never sealed.
    const auto ruin = [this](const char* what) {
        QByteArray bytes = Contents(FileProtectedStore::DataFileName);
        if (what == std::string_view("flipped"))
            bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
        else if (what == std::string_view("cut"))
            bytes.truncate(10);
        else
            bytes = "not sealed at all, but rather long enough to pass for a header";
        Write(FileProtectedStore::DataFileName, bytes);
    };
    for (const char* what : {"flipped", "cut", "replaced"})
    {
        SCOPED_TRACE(what);
        // Clears away the last round's set-aside file. The clock stands still, so every round uses
        // the same name for it. Set then has to make the folder again.
        QDir(Folder()).removeRecursively();
        // The warnings are counted for each round by itself.
        lines.clear();
        ASSERT_TRUE(Open().Set("tarneeb.access_token", Token));
        ruin(what);

        FileProtectedStore store = Open();

        EXPECT_EQ(store.Get("tarneeb.access_token"), std::nullopt);
        EXPECT_EQ(Warnings(), 1);
        // The key survives and only the data file is moved; no new one appears until the next Set.
        EXPECT_EQ(Files(), (QStringList{"protected.dat.20260301T183005Z.damaged", "protected.key"}));
        ASSERT_TRUE(store.Set("tarneeb.access_token", "fresh"));
        EXPECT_EQ(Open().Get("tarneeb.access_token"), "fresh");
    }
}

TEST_F(FileProtectedStoreTest, AnotherInstallationsKeyOpensNothing)
{
    QTemporaryDir otherInstall;
    ASSERT_TRUE(FileProtectedStore(otherInstall.path(), log, clock).Set("x", "y"));
    ASSERT_TRUE(Open().Set("tarneeb.access_token", Token));
    // QFile::copy does not overwrite, so the old key has to go first.
    QFile::remove(PathOf(FileProtectedStore::KeyFileName));
    ASSERT_TRUE(
        QFile::copy(QDir(otherInstall.path()).filePath("protected.key"), PathOf(FileProtectedStore::KeyFileName)));

    // Each file is well formed by itself, but the data was sealed under another key.
    const FileProtectedStore store = Open();

    EXPECT_EQ(store.Get("tarneeb.access_token"), std::nullopt);
    // This value lies in the other folder's data file, which was not copied.
    EXPECT_EQ(store.Get("x"), std::nullopt);
    // The message shows that the key was tried on the data, not turned away for its shape.
    EXPECT_TRUE(Logged(u"Does not open under the key"));
}

TEST_F(FileProtectedStoreTest, AMissingOrMisshapenKeyFileOpensNothing)
{
    // The empty array stands for a missing key file, the other for a key of the wrong length.
    for (const QByteArray& key : {QByteArray(), QByteArray(31, 'k')})
    {
        SCOPED_TRACE(key.size());
        QDir(Folder()).removeRecursively();
        ASSERT_TRUE(Open().Set("tarneeb.access_token", Token));
        if (key.isEmpty())
            QFile::remove(PathOf(FileProtectedStore::KeyFileName));
        else
            Write(FileProtectedStore::KeyFileName, key);

        FileProtectedStore store = Open();

        EXPECT_EQ(store.Get("tarneeb.access_token"), std::nullopt);
        // Data that no key can open must not stay under the name the store reads.
        EXPECT_FALSE(Files().contains("protected.dat"));
        ASSERT_TRUE(store.Set("tarneeb.access_token", "fresh"));
        // A second store can read the value only if the key that sealed it is on disk as well.
        EXPECT_EQ(Open().Get("tarneeb.access_token"), "fresh");
    }
}

} // namespace
} // namespace Velkaro::Engine
