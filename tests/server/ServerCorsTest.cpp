// Browsers may call the API only from the origins the server is told to allow.
#include "ServerFixture.h"

namespace test {
namespace {

class Cors : public ServerFixture {
protected:
    httplib::Result call(const std::string& method, const std::string& target, const httplib::Headers& headers) {
        httplib::Client cli("127.0.0.1", server->port());
        cli.set_connection_timeout(5);
        cli.set_read_timeout(10);
        if (method == "OPTIONS") return cli.Options(target.c_str(), headers);
        if (method == "POST") return cli.Post(target.c_str(), headers, "{}", "application/json");
        return cli.Get(target.c_str(), headers);
    }
};

TEST_F(Cors, OnlyListedOriginsAreGranted) {
    pbs::ServerConfig c = config();
    c.corsOrigins = {"https://play.example", "http://localhost:8000"};
    startServer(c);
    const httplib::Headers preflight = {{"Access-Control-Request-Method", "POST"},
                                        {"Access-Control-Request-Headers", "x-pb-key, x-pb-time, x-pb-signature"}};
    struct Case {
        const char* method;
        const char* target;
        const char* origin;  ///< empty: no Origin header
        bool preflight;
        int status;
        bool granted;
    };
    const Case cases[] = {
        {"GET", "/v1/health", "https://play.example", false, 200, true},
        {"GET", "/v1/health", "http://localhost:8000", false, 200, true},
        {"GET", "/v1/health", "https://evil.example", false, 200, false},
        {"GET", "/v1/health", "https://play.example.evil", false, 200, false},
        {"GET", "/v1/health", "", false, 200, false},
        // A refusal still reaches the page, so it can tell the player why.
        {"POST", "/v1/players", "https://play.example", false, 401, true},
        {"OPTIONS", "/v1/rounds", "https://play.example", true, 204, true},
        {"OPTIONS", "/v1/rounds", "https://evil.example", true, 403, false},
    };
    for (const Case& k : cases) {
        httplib::Headers h = k.preflight ? preflight : httplib::Headers{};
        if (*k.origin) h.emplace("Origin", k.origin);
        const auto r = call(k.method, k.target, h);
        ASSERT_TRUE(r) << k.method << " " << k.origin;
        EXPECT_EQ(r->status, k.status) << k.method << " " << k.origin;
        EXPECT_EQ(r->get_header_value("Vary"), "Origin");
        EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), k.granted ? k.origin : "")
            << k.method << " " << k.origin;
        if (k.preflight && k.granted) {
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Methods"), "GET, POST, PUT, DELETE");
            EXPECT_NE(r->get_header_value("Access-Control-Allow-Headers").find("X-PB-Signature"), std::string::npos);
        }
    }
}

TEST_F(Cors, NoOriginIsGrantedByDefault) {
    httplib::Headers h = {{"Origin", "https://play.example"}, {"Access-Control-Request-Method", "POST"}};
    const auto pre = call("OPTIONS", "/v1/rounds", h);
    ASSERT_TRUE(pre);
    EXPECT_FALSE(pre->has_header("Access-Control-Allow-Origin"));
    const auto r = call("GET", "/v1/health", {{"Origin", "https://play.example"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin"));
    EXPECT_FALSE(r->has_header("Vary"));
}

}  // namespace
}  // namespace test
