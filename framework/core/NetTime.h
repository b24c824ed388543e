#pragma once
// The current time from a web server's "Date" header, so offline earnings do not depend on
// the device clock. Every call is a new HTTPS request that blocks its thread for at most
// about a second; any failure gives "". Safe to call from the save thread.
//
// Settings (assets/Settings/NetTime.json):
//   { "url": "https://...", "caBundle": "" }
// `url` must be https and carry no user name or password; `caBundle` is a PEM file of the
// authorities to trust (relative paths are under assets/), "" for the system's store.
#include <string>

struct NetTimeSettings {
    std::string url;
    std::string caBundle;
};

class NetTime {
public:
    // Whole request, name resolution included.
    static constexpr long TIMEOUT_MS = 1000;

    // The last "Date" header of the answer, or "" (and a logged line) on any failure.
    static std::string GetNetTime();

    // The settings in use; read from the settings file on first need.
    static NetTimeSettings Settings();
    static void SetSettings(NetTimeSettings s);
    // Reads a settings file. A missing or broken file is logged and leaves no address, so
    // the time requests fail (and say why) until good settings arrive.
    static bool LoadSettings(const std::string& file);
    static std::string DefaultSettingsFile();
};
