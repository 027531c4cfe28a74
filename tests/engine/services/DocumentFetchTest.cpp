// Which addresses are fetched, how file: addresses map to paths, what the log
// may show of an address, and how a fetched document is split into keys.
#include <gtest/gtest.h>

#include "engine/services/DocumentFetch.h"
#include "engine/services/RemoteDocument.h"

TEST(FetchAddress, OnlyHttpHttpsAndFileAreAccepted) {
  struct Case {
    const char* address;
    bool ok;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/config.json", true},
      {"HTTPS://config.example.org/zandrik", true},
      {"file:///srv/zandrik/remote.json", true},
      {"file:remote.json", true},
      {"file://localhost/srv/remote.json", true},
      {"file://otherhost/srv/remote.json", false},
      {"ftp://example.org/remote.json", false},
      {"gopher://example.org/", false},
      {"javascript:alert(1)", false},
      {"/etc/passwd", false},
      {"http://example.org/a b", false},
      {"http://example.org/\nHost: x", false},
      {"", false},
      {"file:", false},
      {"file:%zz", false},
      {"file:/tmp/a%00b", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(CheckFetchAddress(c.address, why), c.ok) << c.address << ": " << why;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.address;
    }
  }
}

TEST(FetchAddress, FileAddressesNameLocalPaths) {
  struct Case {
    const char* address;
    const char* path;
  };
  const Case cases[] = {
      {"file:///srv/remote.json", "/srv/remote.json"},
      {"file://localhost/srv/remote.json", "/srv/remote.json"},
      {"file:/srv/remote.json", "/srv/remote.json"},
      {"file:remote.json", "remote.json"},
      {"file:///srv/my%20config.json", "/srv/my config.json"},
  };
  for (const Case& c : cases) {
    std::string path, why;
    ASSERT_TRUE(FilePathOfAddress(c.address, path, why)) << c.address << ": " << why;
    EXPECT_EQ(path, c.path) << c.address;
  }
}

TEST(FetchAddress, TheLogSeesNoCredentialsOrQueries) {
  EXPECT_EQ(AddressForLog("https://user:secret@config.example.org/a.json?key=abc#x"), "https://config.example.org/a.json");
  EXPECT_EQ(AddressForLog("http://127.0.0.1:9/c.json"), "http://127.0.0.1:9/c.json");
  EXPECT_EQ(AddressForLog("file:///srv/remote.json"), "file:///srv/remote.json");
  EXPECT_EQ(AddressForLog("https://config.example.org/a.json;token=abc"), "https://config.example.org/a.json");
  EXPECT_EQ(AddressForLog("file:/srv/remote.json;token=abc?x=1"), "file:/srv/remote.json");
}

TEST(FetchAddress, AFileAddresssQueryAndFragmentAreNotPartOfItsPath) {
  std::string path, why;
  ASSERT_TRUE(FilePathOfAddress("file:///srv/remote.json?token=abc#top", path, why)) << why;
  EXPECT_EQ(path, "/srv/remote.json");
}

TEST(RemoteDocumentRead, ValuesAreRecordTextsOrRecordObjects) {
  RemoteDocument doc;
  std::string error;
  ASSERT_TRUE(ParseRemoteDocument(R"({
    "inter_ad_config": "{\"id\":2,\"capping_time\":40}",
    "open_ad_config": {"id": 3, "on": false},
    "rate_config": 5,
    "level_config": ["x"],
    "inter_ad_config": "{\"id\":9}"
  })", doc, error)) << error;
  ASSERT_EQ(doc.entries.size(), 2u);
  EXPECT_EQ(doc.entries[0].first, "inter_ad_config");
  EXPECT_EQ(doc.entries[0].second, R"({"id":9})") << "the last of a repeated key counts";
  EXPECT_EQ(doc.entries[1].first, "open_ad_config");
  EXPECT_EQ(doc.entries[1].second, R"({"id":3,"on":false})");
  ASSERT_EQ(doc.warnings.size(), 2u);
  EXPECT_NE(doc.warnings[0].find("\"rate_config\" is an integer"), std::string::npos) << doc.warnings[0];
  EXPECT_NE(doc.warnings[1].find("\"level_config\" is an array"), std::string::npos) << doc.warnings[1];
}

TEST(RemoteDocumentRead, BlankIsEmptyAndBrokenDocumentsFailWhole) {
  RemoteDocument doc;
  std::string error;
  EXPECT_TRUE(ParseRemoteDocument("  \r\n", doc, error));
  EXPECT_TRUE(doc.entries.empty());
  EXPECT_TRUE(ParseRemoteDocument("{}", doc, error));
  EXPECT_TRUE(doc.entries.empty());

  for (const char* body : {"{\"inter_ad_config\": \"{}\"", "[1]", "\"text\"", "<html>502</html>"}) {
    error.clear();
    EXPECT_FALSE(ParseRemoteDocument(body, doc, error)) << body;
    EXPECT_FALSE(error.empty()) << body;
    EXPECT_TRUE(doc.entries.empty()) << body;
  }
}

TEST(RemoteDocumentRead, AFloodOfBadKeysIsSummarised) {
  std::string body = "{";
  for (int i = 0; i < 500; ++i) body += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": 1";
  body += "}";
  RemoteDocument doc;
  std::string error;
  ASSERT_TRUE(ParseRemoteDocument(body, doc, error));
  ASSERT_EQ(doc.warnings.size(), 11u);
  EXPECT_NE(doc.warnings.back().find("490 more keys"), std::string::npos) << doc.warnings.back();
}
