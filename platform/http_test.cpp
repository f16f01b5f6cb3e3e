#include "platform/http.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

using namespace std::chrono_literals;
using platform::http::requestFor;
using platform::http::timeout;

TEST(RequestFor, TakesAbsoluteWebUrlsOnly) {
  auto request = requestFor("http://me%3Aa:p%20w@example.com/statuses/update.xml");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url, "http://me%3Aa:p%20w@example.com/statuses/update.xml");
  EXPECT_EQ(request->method, "GET");
  EXPECT_TRUE(request->headers.empty());
  EXPECT_TRUE(request->body.empty());
  EXPECT_TRUE(requestFor("https://example.com"));

  EXPECT_FALSE(requestFor(""));
  EXPECT_FALSE(requestFor("example.com/path")) << "no scheme";
  EXPECT_FALSE(requestFor("ftp://example.com/file"));
  EXPECT_FALSE(requestFor("file:///etc/passwd"));
  EXPECT_FALSE(requestFor("http://exa mple.com/")) << "a blank";
  EXPECT_FALSE(requestFor("http://")) << "no host";
  EXPECT_FALSE(requestFor("http://example.com:99999/")) << "no such port";
}

// Restores the time-out variable as the test found it.
class TimeoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = getenv("SBKIT_HTTP_TIMEOUT")) saved_ = value;
  }
  void TearDown() override {
    if (saved_) setenv("SBKIT_HTTP_TIMEOUT", saved_->c_str(), 1);
    else unsetenv("SBKIT_HTTP_TIMEOUT");
  }
  std::chrono::milliseconds with(const char* value) {
    setenv("SBKIT_HTTP_TIMEOUT", value, 1);
    return timeout();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(TimeoutTest, IsAMinuteUnlessTheEnvironmentShortensIt) {
  unsetenv("SBKIT_HTTP_TIMEOUT");
  EXPECT_EQ(timeout(), 60s);
  EXPECT_EQ(with("1"), 1s);
  EXPECT_EQ(with("0.25"), 250ms);
  EXPECT_EQ(with("90"), 90s);
  EXPECT_EQ(with("0.0001"), 1ms) << "never rounded down to no time-out at all";
}

TEST_F(TimeoutTest, ValuesThatAreNotAPositiveNumberOfSecondsLeaveTheDefault) {
  for (const char* value : {"", "0", "-5", "abc", "5s", "nan", "inf", "1e300"}) EXPECT_EQ(with(value), 60s) << value;
}

}  // namespace
