/*
 * Checks which base address the client ends up with and how paths are joined to it.
 * NormalizeBaseUrl tidies a configured address and decides whether a local one may stay,
 * ResolveDedicatedServerBaseUrlOverride reads the option or variable that a table server may be
 * given, and BuildUrl appends the path. The first tests call the static functions directly; the
 * others go through a client made by the fixture.
 */
#include "BackendFixture.h"

namespace Velkaro::Backend
{
namespace
{

const QString Production = QStringLiteral("https://api.example.test");

struct NormalizeCase
{
    const char* value;
    bool dedicated;
    QString expected;
};

TEST(BackendAddress, ConfiguredAddressesAreTidiedAndLocalOnesKeptForTableServers)
{
    const QString local = BackendClient::LocalDevelopmentBaseUrl();
    const QString legacy = BackendClient::LegacyVpsBaseUrl();
    const NormalizeCase cases[] = {
        {"", false, Production},
        {" \t", true, local},
        {"  https://other.example.test///  ", false, "https://other.example.test"},
        {"http://LocalHost:3000", false, Production},
        {"http://LocalHost:3000", true, "http://LocalHost:3000"},
        {"http://127.0.0.1:4000/", false, Production},
    };
    for (const NormalizeCase& normalize : cases)
        EXPECT_EQ(BackendClient::NormalizeBaseUrl(normalize.value, normalize.dedicated, Production), normalize.expected)
            << normalize.value;
    // The legacy address is replaced for both kinds of process, and it is recognised despite upper
    // case and a trailing slash.
    EXPECT_EQ(BackendClient::NormalizeBaseUrl(legacy.toUpper() + "/", true, Production), local);
    EXPECT_EQ(BackendClient::NormalizeBaseUrl(legacy, false, Production), Production);
}

struct OverrideCase
{
    const char* situation;
    QStringList arguments;
    QHash<QString, QString> variables;
    QString expected;
};

// The option wins over the environment variable, and neither counts without -vkrDedicatedServer,
// which matches in any case. In the second case the blank first value is passed over and the
// second one is taken, without its trailing slash.
TEST(BackendAddress, OnlyATableServerTakesAnOverride)
{
    const OverrideCase cases[] = {
        {"no table server", {"-vkrBackendBaseUrl", "http://a.test"}, {}, ""},
        {"a table server without a room option",
         {"-VKRDEDICATEDSERVER", "-vkrBackendBaseUrl", " ", "-vkrBackendBaseUrl", "http://localhost:3000/"},
         {},
         "http://localhost:3000"},
        {"the environment when there is no option",
         {"-vkrDedicatedServer"},
         {{"VKR_BACKEND_BASE_URL", "http://b.test"}},
         "http://b.test"},
        {"neither", {"-vkrDedicatedServer"}, {}, ""},
    };
    for (const OverrideCase& option : cases)
        EXPECT_EQ(BackendClient::ResolveDedicatedServerBaseUrlOverride(
                      Engine::Environment(option.arguments, option.variables)),
                  option.expected)
            << option.situation;
}

class BackendUrls : public BackendFixture
{
};

TEST_F(BackendUrls, PathsJoinTheBaseAddressWithOneSlash)
{
    EXPECT_EQ(client->BuildUrl(u"me"), Production + "/me");
    EXPECT_EQ(client->BuildUrl(u"/me"), Production + "/me");
    EXPECT_EQ(client->BuildUrl(u""), Production);
    // The fixture adds its log sink before it makes the client, so a line written while the client
    // starts up is counted too.
    EXPECT_EQ(logLines.filter("BaseUrl = ").size(), 1) << "the address is logged once";
}

TEST_F(BackendUrls, OneClientServesTheDeviceAndAChangedAddressIsLoggedAgain)
{
    // Ensure hands back the client that the runtime already has; a second one would keep its own
    // base address and miss the change below.
    EXPECT_EQ(&BackendClient::Ensure(device.Runtime()), client);
    client->SetBaseUrl(" https://second.example.test/ ");
    EXPECT_EQ(client->BaseUrl(), "https://second.example.test");
    EXPECT_TRUE(logLines.contains("[BackendClient] BaseUrl = https://second.example.test"));
}

class TableServerUrls : public BackendFixture
{
protected:
    // The arguments go through the base constructor because the environment has to be set before
    // the client is made.
    TableServerUrls() : BackendFixture({"-vkrDedicatedServer", "-vkrBackendBaseUrl", "http://127.0.0.1:3000"}) {}
};

TEST_F(TableServerUrls, ATableServerTalksToTheAddressItWasGiven)
{
    Start(client->GetActiveTable({}, {}, {}));
    EXPECT_EQ(LastRequest().url, "http://127.0.0.1:3000/api/tables/active");
}

} // namespace
} // namespace Velkaro::Backend
