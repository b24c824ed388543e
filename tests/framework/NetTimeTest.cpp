#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/core/NetTime.h"

namespace fs = std::filesystem;

namespace {

const char* DATE_A = "Tue, 02 Jan 2024 03:04:05 GMT";
const char* DATE_B = "Wed, 03 Jan 2024 04:05:06 GMT";

// The loopback HTTPS server (tests/framework/https_time_server.py) with a certificate made
// for 127.0.0.1; stopped when the test ends.
class TimeServer {
public:
    bool Start(const fs::path& dir) {
        cert_ = (dir / "cert.pem").string();
        key_ = (dir / "key.pem").string();
        std::string make =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key_ + "' -out '" + cert_ + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::string script = std::string(VT_SOURCE_DIR) + "/tests/framework/https_time_server.py";
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execlp("python3", "python3", script.c_str(), cert_.c_str(), key_.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The server prints its port once it listens.
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[64];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, size_t(n));
        }
        close(fds[0]);
        port_ = std::atoi(line.c_str());
        return port_ > 0;
    }
    ~TimeServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    const std::string& cert() const { return cert_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string cert_, key_;
};

// A loopback socket: listening (connections complete but nobody ever speaks), or closed.
struct Socket {
    int fd = -1;
    int port = 0;
    explicit Socket(bool listening) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        if (listening) {
            listen(fd, 8);
        } else {
            close(fd);
            fd = -1;
        }
    }
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

class NetTimeTest : public vt_test::FrameworkTest {};

TEST_F(NetTimeTest, AgainstALoopbackServer) {
    TimeServer server;
    ASSERT_TRUE(server.Start(dataDir.parent_path())) << "could not start the loopback HTTPS server";
    Socket silent(true), closed(false);
    const std::string trusted = server.cert();
    struct Row {
        const char* name;
        std::string url;
        std::string ca;
        std::string expected;
        double minSeconds, maxSeconds;
        const char* logged;  // part of the failure line, or null
    };
    const std::vector<Row> rows = {
        {"one Date header", server.Url("/date"), trusted, DATE_A, 0, 1.0, nullptr},
        {"two Date headers: the last wins", server.Url("/two"), trusted, DATE_B, 0, 1.0, nullptr},
        {"error status", server.Url("/missing"), trusted, "", 0, 1.0, "status 404"},
        {"no Date header", server.Url("/none"), trusted, "", 0, 1.0, "no Date header"},
        {"a Date header that is no date", server.Url("/junk"), trusted, "", 0, 1.0, "unreadable Date header"},
        {"a server that never answers", server.Url("/hang"), trusted, "", 0.9, 1.5, "imed out"},
        {"a peer that never speaks TLS", "https://127.0.0.1:" + std::to_string(silent.port) + "/", trusted,
         "", 0.9, 1.5, "imed out"},
        {"a refused port", "https://127.0.0.1:" + std::to_string(closed.port) + "/", trusted, "", 0, 1.0,
         "no time"},
        {"a certificate nobody trusts", server.Url("/date"), "", "", 0, 1.0, "no time"},
        {"credentials in the address",
         "https://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/date", trusted, "", 0, 1.0,
         "credentials"},
        {"not https", "http://127.0.0.1:" + std::to_string(server.port()) + "/date", trusted, "", 0, 1.0,
         "not https"},
        {"no address", "", trusted, "", 0, 1.0, "no address"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        NetTime::SetSettings({r.url, r.ca});
        vt_test::LogCapture log;
        auto t0 = std::chrono::steady_clock::now();
        std::string got = NetTime::GetNetTime();
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_EQ(got, r.expected);
        EXPECT_GE(secs, r.minSeconds);
        EXPECT_LE(secs, r.maxSeconds);
        if (r.logged)
            EXPECT_TRUE(log.Contains(r.logged)) << (log.lines.empty() ? "" : log.lines.back().second);
        else
            EXPECT_TRUE(log.lines.empty());
    }

    // The save thread asks too: concurrent requests share nothing.
    NetTime::SetSettings({server.Url("/two"), trusted});
    auto other = std::async(std::launch::async, [] { return NetTime::GetNetTime(); });
    EXPECT_EQ(NetTime::GetNetTime(), DATE_B);
    EXPECT_EQ(other.get(), DATE_B);
}

TEST_F(NetTimeTest, BrokenSettingsGiveNoTime) {
    struct Row {
        const char* name;
        const char* text;  // null: no file at all
    };
    for (Row r :
         {Row{"missing file", nullptr}, Row{"not JSON", "{ url: "}, Row{"url not a text", "{\"url\": 5}"},
          Row{"bad CA entry", "{\"url\": \"https://127.0.0.1:1/\", \"caBundle\": []}"}}) {
        SCOPED_TRACE(r.name);
        fs::path file = dataDir / "net.json";
        fs::remove(file);
        if (r.text) std::ofstream(file) << r.text;
        vt_test::LogCapture log;
        EXPECT_FALSE(NetTime::LoadSettings(file.string()));
        EXPECT_TRUE(log.Contains("NetTime"));
        EXPECT_EQ(NetTime::Settings().url, "");
        EXPECT_EQ(NetTime::GetNetTime(), "");
        EXPECT_TRUE(log.Contains("no address set"));
    }
    // The shipped settings are readable and ask an https address.
    ASSERT_TRUE(NetTime::LoadSettings(NetTime::DefaultSettingsFile()));
    EXPECT_EQ(NetTime::Settings().url.rfind("https://", 0), 0u);
}

}  // namespace
