/*
 * Asks a web server for the time by reading the Date header of its answer, and returns that text
 * unparsed. The address and optional certificate file come from settings that are loaded on first
 * use and shared under one lock. The address is checked before a request is made; libcurl then
 * feeds the header lines to a callback that collects status and date. Each failure is logged with
 * its reason and ends in an empty text, so callers need no error handling of their own.
 */
#include "framework/core/NetTime.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"

namespace {

// Guards both the settings and the flag that says they have been set.
std::mutex g_lock;
bool g_loaded = false;
NetTimeSettings g_settings;

void Fail(const std::string& url, const std::string& why) {
    engine::Debug::Log("NetTime: no time from \"" + url + "\": " + why);
}

// Returns a view into the same characters, so the result is valid only as long as the source text.
// Line ends are stripped at the back only.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Ignores case because header names and URL schemes do. The casts matter: passing a negative char
// to tolower is undefined.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Headers are all the request wants; the body is refused as soon as it starts.
struct Answer {
    long status = 0;
    bool headersDone = false;
    size_t headerBytes = 0;
    bool tooLarge = false;
    std::string date;
};
constexpr size_t kMaxHeaderBytes = 64 * 1024;

// libcurl calls this once per header line, with text that is not null-terminated. Returning
// anything but the full length aborts the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Answer*>(user);
    size_t len = size * count;
    // The total runs over all answers of the request, interim ones included: 65000 bytes plus a
    // line of 1000 passes the limit of 65536 and stops it.
    a->headerBytes += len;
    if (a->headerBytes > kMaxHeaderBytes) {
        a->tooLarge = true;
        return 0;
    }
    std::string_view line = Trim(std::string_view(data, len));
    if (line.substr(0, 5) == "HTTP/") {
        // A new answer begins (after an interim one): only its own headers count.
        a->date.clear();
        a->headersDone = false;
        a->status = 0;
        // The status is the number after the first space: "HTTP/1.1 200 OK" gives 200. Without a
        // space it stays 0, which GetNetTime refuses.
        size_t sp = line.find(' ');
        if (sp != std::string_view::npos) {
            long code = 0;
            for (size_t i = sp + 1; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
                code = code * 10 + (line[i] - '0');
            a->status = code;
        }
        return len;
    }
    if (line.empty()) {
        // The blank line after an interim status such as 100 does not count as the end, because
        // the real answer is still to come.
        if (a->status >= 200) a->headersDone = true;
        return len;
    }
    // Splits at the first colon only, since the time inside the value has colons too. If the
    // header is repeated, the last one wins.
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return len;
    if (SameName(Trim(line.substr(0, colon)), "Date")) a->date = std::string(Trim(line.substr(colon + 1)));
    return len;
}

// Accepting 0 bytes of a non-empty body makes libcurl stop with a write error, which GetNetTime
// expects.
size_t OnBody(char*, size_t, size_t, void*) {
    return 0;
}

// A header value is untrusted text: plain printable ASCII of a sane length, or nothing.
bool PlausibleDate(const std::string& s) {
    if (s.empty() || s.size() > 128) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// Refuses what the request must never do: leave TLS, or carry credentials.
bool CheckAddress(const std::string& url, std::string& why) {
    if (url.empty()) {
        why = "no address set";
        return false;
    }
    CURLU* u = curl_url();
    if (!u) {
        why = "out of memory";
        return false;
    }
    bool ok = true;
    // No flag asks libcurl to guess a scheme, so an address without one is refused here.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        why = "bad address";
        ok = false;
    }
    char* part = nullptr;
    if (ok && curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        if (!SameName(part, "https")) {
            why = "the address is not https";
            ok = false;
        }
        curl_free(part);
        part = nullptr;
    }
    for (CURLUPart p : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS}) {
        if (!ok) break;
        // Success means the part is present, which is enough to refuse the address. The returned
        // text belongs to the caller and goes back through curl_free.
        if (curl_url_get(u, p, &part, 0) == CURLUE_OK) {
            why = "the address carries credentials";
            ok = false;
            curl_free(part);
            part = nullptr;
        }
    }
    curl_url_cleanup(u);
    return ok;
}

// A relative path is taken from the assets folder and an absolute one is kept. Empty stays empty,
// which leaves libcurl's own certificate setting in place.
std::string ResolveCa(const std::string& ca) {
    if (ca.empty()) return ca;
    std::filesystem::path p(ca);
    if (p.is_relative()) p = std::filesystem::path(engine::Application::assetsPath()) / p;
    return p.string();
}

}  // namespace

std::string NetTime::DefaultSettingsFile() {
    return engine::Application::assetsPath() + "/Settings/NetTime.json";
}

// Reads and parses without the lock, then publishes the result in one step. A failure publishes
// empty settings and still marks them loaded, so Settings does not try the file again.
bool NetTime::LoadSettings(const std::string& file) {
    NetTimeSettings s;
    std::string text;
    bool ok = false;
    if (!engine::Resources::ReadFile(file, text)) {
        engine::Debug::Log("NetTime: cannot read the settings " + file);
    } else {
        try {
            auto j = nlohmann::json::parse(text);
            if (!j.is_object() || !j.contains("url") || !j["url"].is_string())
                throw std::runtime_error("\"url\" must be a text");
            s.url = j["url"].get<std::string>();
            if (j.contains("caBundle")) {
                if (!j["caBundle"].is_string()) throw std::runtime_error("\"caBundle\" must be a text");
                s.caBundle = j["caBundle"].get<std::string>();
            }
            ok = true;
        } catch (const std::exception& e) {
            // The address may already be stored when "caBundle" turns out to be wrong; the reset
            // keeps half-read settings from being used.
            s = {};
            engine::Debug::Log("NetTime: bad settings " + file + ": " + e.what());
        }
    }
    std::lock_guard<std::mutex> l(g_lock);
    g_settings = std::move(s);
    g_loaded = true;
    return ok;
}

// The first lock is released before LoadSettings, which takes the same non-recursive mutex and
// would otherwise deadlock.
NetTimeSettings NetTime::Settings() {
    {
        std::lock_guard<std::mutex> l(g_lock);
        if (g_loaded) return g_settings;
    }
    LoadSettings(DefaultSettingsFile());
    std::lock_guard<std::mutex> l(g_lock);
    return g_settings;
}

void NetTime::SetSettings(NetTimeSettings s) {
    std::lock_guard<std::mutex> l(g_lock);
    g_settings = std::move(s);
    g_loaded = true;
}

std::string NetTime::GetNetTime() {
    static std::once_flag once;
    // libcurl's global set-up must come before the first handle, and call_once keeps concurrent
    // callers from running it twice.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    // A private copy, so a SetSettings during the request cannot change the address that was
    // checked.
    const NetTimeSettings s = Settings();
    std::string why;
    if (!CheckAddress(s.url, why)) {
        Fail(s.url, why);
        return "";
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        Fail(s.url, "cannot start a request");
        return "";
    }
    Answer a;
    char err[CURL_ERROR_SIZE] = {0};
    const std::string ca = ResolveCa(s.caBundle);
    curl_easy_setopt(curl, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed; its own Date header serves as well, which is why statuses up to
    // 399 are accepted below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // One hard deadline for the whole request; the threaded resolver keeps name look-ups
    // inside it, and no signals are used so other threads are left alone.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, TIMEOUT_MS);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, TIMEOUT_MS);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    // No credentials of any kind: none in the address (checked above), no netrc, no cookies.
    curl_easy_setopt(curl, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &a);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, err);

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    // The body is refused on purpose, which ends the transfer with a write error.
    bool answered = rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && a.headersDone && !a.tooLarge);
    if (!answered) {
        if (a.tooLarge)
            why = "the answer's headers are too large";
        else
            why = err[0] ? std::string(err) : std::string(curl_easy_strerror(rc));
        // libcurl may leave the detail buffer empty; the general text for the code is used then.
        Fail(s.url, why);
        return "";
    }
    if (a.status < 200 || a.status >= 400) {
        Fail(s.url, "status " + std::to_string(a.status));
        return "";
    }
    if (a.date.empty()) {
        Fail(s.url, "no Date header");
        return "";
    }
    if (!PlausibleDate(a.date)) {
        Fail(s.url, "unreadable Date header");
        return "";
    }
    return a.date;
}
