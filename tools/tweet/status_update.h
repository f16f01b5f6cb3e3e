#pragma once

// The status update request and what is printed for the service's answer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace tweet {

// The status service's base URL, unless the environment variable names
// another that takes HTTP basic authentication at kUpdatePath below it.
inline constexpr const char* kServiceVariable = "SBKIT_STATUS_SERVICE";
inline constexpr const char* kDefaultService = "http://twitter.com";
inline constexpr const char* kUpdatePath = "/statuses/update.xml";
// The service answers with a short document; a larger answer is a failure.
inline constexpr std::size_t kAnswerCap = 1024 * 1024;

// "SCHEME://USER:PASSWORD@HOST/PREFIX/statuses/update.xml" for the base URL
// "SCHEME://HOST/PREFIX", the user name and password each escaped, so that
// whatever they hold they reach this host exactly.
std::string updateUrl(std::string_view service, std::string_view userName, std::string_view password);

// "source=Warble&status=TEXT", the status text escaped as a form value, so
// the service receives exactly what was typed.
std::string updateBody(std::string_view statusText);

// The form-encoded POST of the status text to the update URL, taking an
// answer of at most kAnswerCap; nothing when the URL makes no request.
std::optional<platform::http::Request> updateRequest(std::string_view service, std::string_view userName,
                                                     std::string_view password, std::string_view statusText);

// The line printed for the answer's body, read as UTF-8 with ill-formed bytes
// replaced: the whole text when it mentions authentication (as in
// "Authentication failed" or "could not authenticate you"), "Done" otherwise.
std::string outcomeLine(std::string_view body);

}  // namespace tweet
