/*
 * Checks ReadDataFile against its byte limit: each case writes its bytes to one file in the
 * temporary folder, reads them back and compares the status and the contents.
 */
#include "engine/system/DataFile.h"

#include "engine/DataFolderFixture.h"

namespace Velkaro::Engine
{
namespace
{

using Status = DataFileContent::Status;
using DataFileTest = Testing::DataFolderFixture;

TEST_F(DataFileTest, AFileReadsWholeUpToItsLimitWhateverTheLimit)
{
    const QByteArray small = QByteArrayLiteral(R"({"volume":0.5})");
    const QByteArray large(200 * 1024 + 7, 'x'); // more than one piece of a read
    struct Case
    {
        const char* name;
        QByteArray bytes;
        qint64 maxBytes;
        Status status;
    };
    const Case cases[] = {
        {"a small file under a huge limit", small, qint64(1) << 40, Status::Read},
        {"a file of exactly the limit", large, large.size(), Status::Read},
        {"a file one byte over the limit", large, large.size() - 1, Status::Unreadable},
        {"an empty file", {}, 16, Status::Read},
    };
    for (const Case& c : cases)
    {
        Write(u"data.json", c.bytes);
        const DataFileContent read = ReadDataFile(PathOf(u"data.json"), c.maxBytes);
        EXPECT_EQ(read.status, c.status) << c.name;
        // A refused file yields no bytes at all, not its beginning.
        EXPECT_EQ(read.bytes, c.status == Status::Read ? c.bytes : QByteArray()) << c.name;
    }
}

} // namespace
} // namespace Velkaro::Engine
