#include "tools/tweet/status_update.h"

#include <gtest/gtest.h>

namespace {

using namespace tweet;

TEST(UpdateUrl, CarriesTheCredentialsEachEscapedOnItsOwn) {
  EXPECT_EQ(updateUrl(kDefaultService, "alice", "secret"), "http://alice:secret@twitter.com/statuses/update.xml");
  EXPECT_EQ(updateUrl(kDefaultService, "al ice", "50%"), "http://al%20ice:50%25@twitter.com/statuses/update.xml");
  // Nothing typed can end the user name or the user information, or name another host.
  EXPECT_EQ(updateUrl(kDefaultService, "a:b", "c@evil.example/x?#[]"),
            "http://a%3Ab:c%40evil.example%2Fx%3F%23%5B%5D@twitter.com/statuses/update.xml");
  EXPECT_EQ(updateUrl(kDefaultService, "", ""), "http://:@twitter.com/statuses/update.xml");
  EXPECT_EQ(updateUrl(kDefaultService, "j\xc3\xb6rg", "&=+$,;"),
            "http://j%C3%B6rg:&=+$,;@twitter.com/statuses/update.xml");
}

TEST(UpdateBody, EscapesTheStatusTextAsAFormValue) {
  EXPECT_EQ(updateBody("Hello world"), "source=Warble&status=Hello%20world");
  EXPECT_EQ(updateBody("fish & chips + peas = dinner; 100%"),
            "source=Warble&status=fish%20%26%20chips%20%2B%20peas%20%3D%20dinner%3B%20100%25");
  EXPECT_EQ(updateBody("caf\xc3\xa9 \xe2\x98\x95"), "source=Warble&status=caf%C3%A9%20%E2%98%95");
  EXPECT_EQ(updateBody("line\nbreak"), "source=Warble&status=line%0Abreak");
  EXPECT_EQ(updateBody(""), "source=Warble&status=");
}

TEST(UpdateRequest, IsAFormPostWithTheClientHeaders) {
  auto request = updateRequest(kDefaultService, "alice", "p w", "hi there");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->url, "http://alice:p%20w@twitter.com/statuses/update.xml");
  EXPECT_EQ(request->body, "source=Warble&status=hi%20there");
  ASSERT_EQ(request->headers.size(), 2u);
  EXPECT_EQ(request->headers[0].name, "Content-Type");
  EXPECT_EQ(request->headers[0].value, "application/x-www-form-urlencoded");
  EXPECT_EQ(request->headers[1].name, "X-Twitter-Client");
  EXPECT_EQ(request->headers[1].value, "Warble");
  EXPECT_EQ(request->answerCap, 1024u * 1024u);
}

TEST(OutcomeLine, IsTheWholeTextWhenItMentionsAuthenticationAndDoneOtherwise) {
  EXPECT_EQ(outcomeLine("Could not authenticate you."), "Could not authenticate you.");
  EXPECT_EQ(outcomeLine("<error>Authentication required</error>\n"), "<error>Authentication required</error>\n");
  EXPECT_EQ(outcomeLine("uthentica"), "uthentica");
  EXPECT_EQ(outcomeLine("<status><id>1</id></status>"), "Done");
  EXPECT_EQ(outcomeLine("AUTHENTICATION"), "Done") << "the search minds case";
  EXPECT_EQ(outcomeLine("uthentic a"), "Done");
  EXPECT_EQ(outcomeLine(""), "Done");
}

TEST(OutcomeLine, ReadsIllFormedBytesAsReplacementCharacters) {
  EXPECT_EQ(outcomeLine("\xff"
                        "Authentication failed for j\xf6rg"),
            "\xef\xbf\xbd"
            "Authentication failed for j\xef\xbf\xbdrg");
  // A mark inside the word breaks it.
  EXPECT_EQ(outcomeLine("uthen\xfftica"), "Done");
}

}  // namespace
