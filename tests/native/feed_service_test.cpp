// The feed service as the libraries see it: over loopback TCP with the wire format,
// scripted through its commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "burst_files.h"
#include "byte_order.h"
#include "feed_service.h"
#include "temp_folder.h"
#include "text_lines.h"
#include "wire_client.h"

namespace {

// Each test gets its own service with one user, streaming off and the simulated clock frozen at
// 10:31:45. Tests move the clock, script behaviour and check the log through Command, WaitForLog
// and CountLog.
class FeedServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceConfig config;
        // Port 0 lets the service choose free ports; tests read them back through BarDataPort,
        // StreamingPort and ControlPort.
        config.barDataPort = 0;
        config.streamingPort = 0;
        config.controlPort = 0;
        config.users["trader"] = "s3cret pass";
        // Automatic updates stay off until a test sends "stream on".
        config.streaming = false;
        ASSERT_TRUE(ParseSimDateTime("2026-12-14 10:31:45", &config.start));
        config.speed = 0;  // the clock stands still unless a test moves it
        service = std::make_unique<FeedService>(config);
        std::string error;
        ASSERT_TRUE(service->Start(&error)) << error;
    }
    // Stop also runs when a test has failed, so no listener or session outlives the test.
    void TearDown() override { service->Stop(); }

    // A client logged on to the channel; fails the test when the service refuses.
    std::unique_ptr<WireClient> LoggedOn(wire::Channel channel, const std::string& app = "SKVSB1") {
        auto c = std::make_unique<WireClient>();
        // The bar-data channel uses its own port; every other channel connects to the streaming
        // port.
        EXPECT_TRUE(c->Connect(channel == wire::kBarDataChannel ? service->BarDataPort() : service->StreamingPort()));
        c->Login(channel, "trader", "s3cret pass", app);
        // Admin code 1 is the accepted log-on, as the first case of LogOnOutcomes shows.
        EXPECT_EQ(c->NextAdminCode(), 1);
        return c;
    }

    // Sends one history request and waits for the next bar-data frame. code is preset to 0, so a
    // missing answer reads as 0 and is never mistaken for an error code. snprintf cuts each text
    // to its field and terminates it.
    wire::BarDataMsg Ask(WireClient& c, const char* symbol, const char* interval, int count, uint32_t flags = 1) {
        wire::HistoryMsg m;
        std::snprintf(m.request.symbol, sizeof m.request.symbol, "%s", symbol);
        std::snprintf(m.request.interval, sizeof m.request.interval, "%s", interval);
        m.request.flags = flags;
        m.request.barCount = count;
        c.Send(wire::Encode(m));
        wire::Frame f;
        wire::BarDataMsg answer;
        answer.code = 0;
        if (c.NextOfType(wire::kBarData, f)) {
            EXPECT_TRUE(wire::Decode(f, answer));
        }
        return answer;
    }

    // Sets the streaming interest in each symbol and checks the service took it.
    void Interest(WireClient& st, std::initializer_list<const char*> symbols) {
        for (const char* symbol : symbols) {
            wire::InterestMsg in;
            in.symbol = symbol;
            in.type = 1;
            st.Send(wire::EncodeSetInterest(in));
            wire::Frame f;
            wire::StreamEventMsg ev;
            ASSERT_TRUE(st.NextOfType(wire::kStreamEvent, f));
            ASSERT_TRUE(wire::Decode(f, ev));
            EXPECT_EQ(ev.code, 50) << symbol;
        }
    }

    std::unique_ptr<FeedService> service;
};

// Each case logs on to the bar-data channel, after an optional script that changes how the service
// answers. An unknown user gets 3 and a wrong password 4. The scripted modes give 7, 5 or 6, or no
// answer at all.
TEST_F(FeedServiceTest, LogOnOutcomes) {
    struct Case {
        const char* script;  // command run first ("" for none)
        const char* user;
        const char* password;
        int expected;  // admin code; 0 = no answer
    };
    const Case cases[] = {
        {"", "trader", "s3cret pass", 1},
        {"", "nobody", "s3cret pass", 3},
        {"", "trader", "wrong", 4},
        {"login both refuse 7", "trader", "s3cret pass", 7},
        {"login bd duplicate 5", "trader", "s3cret pass", 5},
        {"login bd duplicate 6", "trader", "s3cret pass", 6},
        {"login bd silent", "trader", "s3cret pass", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Resets the mode first, so a script from the previous case does not carry over.
        service->Command("login both normal");
        if (*c.script) {
            ASSERT_EQ(service->Command(c.script), "OK");
        }
        WireClient client;
        ASSERT_TRUE(client.Connect(service->BarDataPort()));
        client.Login(wire::kBarDataChannel, c.user, c.password);
        // In the silent case no answer comes, so the wait runs its whole length. It is therefore
        // kept at 300 ms instead of 3000.
        EXPECT_EQ(client.NextAdminCode(c.expected == 0 ? 300 : 3000), c.expected);
        // Only an accepted or a silent log-on leaves the connection open; every refusal is
        // followed by a close.
        if (c.expected != 1 && c.expected != 0) {
            EXPECT_TRUE(client.WaitClosed());
        }
    }
    // Of the seven attempts only the first logs result=1.
    EXPECT_EQ(service->CountLog("login channel=bd user=trader app=SKVSB1 result=1"), 1);
    EXPECT_EQ(service->CountLog("result=silent"), 1);
    // The password must never reach the log, whatever the outcome.
    for (const std::string& line : service->Log()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// The clock stands at 10:31:45, so the header carries that time. The newest of the 2500 one-minute
// bars is the still-running bar that started at 10:31.
TEST_F(FeedServiceTest, HistoryAnswersAndErrorCodes) {
    auto bd = LoggedOn(wire::kBarDataChannel);
    wire::BarDataMsg a = Ask(*bd, "SPY", "1", 2500);
    ASSERT_EQ(a.code, 1);
    ASSERT_EQ(a.bars.size(), 2500u);
    EXPECT_STREQ(a.header.symbol, "SPY");
    EXPECT_STREQ(a.header.interval, "1");
    EXPECT_EQ(a.header.barCount, 2500);
    // The description has no blanks; "known" below shows blanks become underscores.
    EXPECT_EQ(std::strchr(a.header.description, ' '), nullptr);
    EXPECT_GT(std::strlen(a.header.description), 0u);
    EXPECT_EQ(a.header.day, 14);
    EXPECT_EQ(a.header.month, 12);
    EXPECT_EQ(a.header.year, 2026);
    EXPECT_EQ(a.header.hour, 10);
    EXPECT_EQ(a.header.minute, 31);
    EXPECT_EQ(a.header.second, 45);
    // Bars are stamped at their start; the newest is the partial 10:31 bar.
    EXPECT_EQ(a.bars.back().hour, 10);
    EXPECT_EQ(a.bars.back().minute, 31);
    EXPECT_EQ(a.bars.back().day, 14);

    struct Case {
        const char* symbol;
        const char* interval;
        int count;
        uint32_t flags;
        int code;
    };
    // An unknown symbol gives -1 and interval "7", which is not in the interval table, gives -4. A
    // count of 0 or 20001 gives -5, flags 0 gives 115, and an empty symbol gives -11.
    const Case errors[] = {
        {"NOSUCH", "1", 100, 1, -1}, {"SPY", "7", 100, 1, -4},  {"SPY", "1", 0, 1, -5},
        {"SPY", "1", 20001, 1, -5},  {"SPY", "1", 100, 0, 115}, {"", "1", 100, 1, -11},
    };
    for (const Case& c : errors) {
        wire::BarDataMsg e = Ask(*bd, c.symbol, c.interval, c.count, c.flags);
        EXPECT_EQ(e.code, c.code) << c.symbol << " " << c.interval << " " << c.count;
        // An error answer carries no bars.
        EXPECT_TRUE(e.bars.empty());
    }
    EXPECT_TRUE(service->WaitForLog("request symbol=SPY interval=1 flags=1 count=2500 result=1 bars=2500", 100));

    // A daily request on another symbol also succeeds.
    wire::BarDataMsg d = Ask(*bd, "$@IINA", "D", 30);
    ASSERT_EQ(d.code, 1);
    EXPECT_EQ(d.bars.size(), 30u);
}

// History modes stay in force until the next history command replaces them. The "unknown" and
// "known" edits of the symbol table outlast a return to the normal mode.
TEST_F(FeedServiceTest, ScriptedHistoryBehaviours) {
    auto bd = LoggedOn(wire::kBarDataChannel);
    ASSERT_EQ(service->Command("history refuse -11"), "OK");
    EXPECT_EQ(Ask(*bd, "SPY", "5", 10).code, -11);

    ASSERT_EQ(service->Command("history twice"), "OK");
    EXPECT_EQ(Ask(*bd, "SPY", "5", 10).code, 1);
    wire::Frame f;
    // The second copy must be read here, or the next Ask would take it as its own answer.
    EXPECT_TRUE(bd->NextOfType(wire::kBarData, f));  // the same answer again

    ASSERT_EQ(service->Command("history silent"), "OK");
    wire::HistoryMsg m;
    std::snprintf(m.request.symbol, sizeof m.request.symbol, "SPY");
    std::snprintf(m.request.interval, sizeof m.request.interval, "5");
    m.request.flags = 1;
    m.request.barCount = 10;
    bd->Send(wire::Encode(m));
    // In silent mode nothing arrives within 300 ms.
    EXPECT_FALSE(bd->NextOfType(wire::kBarData, f, 300));

    ASSERT_EQ(service->Command("history delay 200"), "OK");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask(*bd, "SPY", "5", 10).code, 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));

    ASSERT_EQ(service->Command("unknown SPY"), "OK");
    ASSERT_EQ(service->Command("history normal"), "OK");
    // SPY was marked unknown above and stays so after "history normal", hence -1.
    EXPECT_EQ(Ask(*bd, "SPY", "5", 10).code, -1);
    // A known symbol gets a price and a description; the blank in the description comes back as an
    // underscore.
    ASSERT_EQ(service->Command("known ZZZT 12.5 Test Corp"), "OK");
    wire::BarDataMsg z = Ask(*bd, "ZZZT", "5", 10);
    EXPECT_EQ(z.code, 1);
    EXPECT_STREQ(z.header.description, "Test_Corp");
}

// Setting interest echoes the symbol with code 50, and an unknown symbol gets 52. A trade command
// answers "OK n", n being the number of sessions it reached.
TEST_F(FeedServiceTest, InterestsScriptedTradesAndAutomaticUpdates) {
    auto st = LoggedOn(wire::kStreamingChannel);
    wire::InterestMsg in;
    in.symbol = "SPY";
    in.type = 1;
    st->Send(wire::EncodeSetInterest(in));
    wire::Frame f;
    wire::StreamEventMsg ev;
    ASSERT_TRUE(st->NextOfType(wire::kStreamEvent, f));
    ASSERT_TRUE(wire::Decode(f, ev));
    EXPECT_EQ(ev.code, 50);
    EXPECT_EQ(ev.symbol, "SPY");

    in.symbol = "NOSUCH";
    st->Send(wire::EncodeSetInterest(in));
    ASSERT_TRUE(st->NextOfType(wire::kStreamEvent, f));
    ASSERT_TRUE(wire::Decode(f, ev));
    EXPECT_EQ(ev.code, 52);

    // A scripted update with exact stamp and a close of 0 reaches the interested session.
    EXPECT_EQ(service->Command("trade SPY 10:34:50 close=0"), "OK 1");
    // The scripted trade keeps the given stamp and the overridden close of 0. Fields not named,
    // such as high, keep the simulated values.
    wire::TradeMsg t;
    ASSERT_TRUE(st->NextOfType(wire::kTrade, f));
    ASSERT_TRUE(wire::Decode(f, t));
    EXPECT_EQ(t.symbol, "SPY");
    EXPECT_EQ(t.update.hour, 10);
    EXPECT_EQ(t.update.minute, 34);
    EXPECT_EQ(t.update.second, 50);
    EXPECT_EQ(t.update.close, 0.0);
    EXPECT_GT(t.update.high, 0.0);

    // Without interest only the forced form is delivered.
    EXPECT_EQ(service->Command("trade QQQ 10:35:00"), "OK 0");
    // "trade!" reaches the session even without interest in the symbol; the plain form reached
    // none.
    EXPECT_EQ(service->Command("trade! QQQ 10:35:00"), "OK 1");
    ASSERT_TRUE(st->NextOfType(wire::kTrade, f));
    ASSERT_TRUE(wire::Decode(f, t));
    EXPECT_EQ(t.symbol, "QQQ");

    // Automatic updates: every 10 simulated seconds, stamped at the slice's start.
    ASSERT_EQ(service->Command("clock set 2026-12-14 10:31:45"), "OK 2026-12-14 10:31:45");
    ASSERT_EQ(service->Command("stream on"), "OK");
    // At speed 20, ten simulated seconds take half a real second, well within the 3000 ms wait.
    service->Command("clock speed 20");
    ASSERT_TRUE(st->NextOfType(wire::kTrade, f, 3000));
    ASSERT_TRUE(wire::Decode(f, t));
    EXPECT_EQ(t.symbol, "SPY");
    // Automatic updates are stamped at the start of their ten-second slice, so the seconds are a
    // multiple of 10.
    EXPECT_EQ(t.update.second % 10, 0);
    EXPECT_GT(t.update.close, 0.0);
    service->Command("stream off");

    in.symbol = "SPY";
    // Removing the interest is logged with result 51.
    st->Send(wire::EncodeDelInterest(in));
    EXPECT_TRUE(service->WaitForLog("interest-del symbol=SPY arg=0 result=51", 2000));
}

// Two seconds before midnight at speed 4, the clock crosses midnight in about half a real second.
// The streaming session then gets admin code 28, and the bar-data session gets a date notice for
// the next day.
TEST_F(FeedServiceTest, MidnightRollAndAdministrativeCodes) {
    auto bd = LoggedOn(wire::kBarDataChannel);
    auto st = LoggedOn(wire::kStreamingChannel);
    service->Command("clock set 2026-12-14 23:59:58");
    service->Command("clock speed 4");
    EXPECT_EQ(st->NextAdminCode(3000), 28);
    wire::Frame f;
    DateNotice notice;
    ASSERT_TRUE(bd->NextOfType(wire::kDateNotice, f));
    ASSERT_TRUE(wire::Decode(f, notice));
    EXPECT_EQ(notice.day, 15);
    EXPECT_EQ(notice.month, 12);
    EXPECT_EQ(notice.year, 2026);

    EXPECT_EQ(service->Command("admin st 26"), "OK");
    EXPECT_EQ(st->NextAdminCode(), 26);
    // "drop" sends the given admin code before closing the bar-data session.
    EXPECT_EQ(service->Command("drop bd 2"), "OK");
    EXPECT_EQ(bd->NextAdminCode(), 2);
    EXPECT_TRUE(bd->WaitClosed());
    EXPECT_EQ(service->Command("nonsense"), "ERR unknown command nonsense");
}

// A log-on with the same user and application closes the earlier session, while another
// application's session stays. Two bar-data log-ons thus remain. The loop polls every 25 ms for up
// to 10 s, because the count can settle after the client has seen its close.
TEST_F(FeedServiceTest, ASecondLogOnOfTheSameUserAndApplicationReplacesTheFirst) {
    auto first = LoggedOn(wire::kBarDataChannel);
    auto other = LoggedOn(wire::kBarDataChannel, "SKVVL1");
    auto second = LoggedOn(wire::kBarDataChannel);
    EXPECT_TRUE(first->WaitClosed());
    EXPECT_TRUE(service->WaitForLog("replaced=1", 1000));
    for (auto start = std::chrono::steady_clock::now();
         service->ActiveLogins(wire::kBarDataChannel) != 2 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10);)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(service->ActiveLogins(wire::kBarDataChannel), 2);
}

TEST_F(FeedServiceTest, MalformedInputIsDroppedAndLoggedWhileOthersAreServed) {
    auto good = LoggedOn(wire::kBarDataChannel);

    // A frame that claims 2 GiB: the connection is dropped.
    WireClient huge;
    ASSERT_TRUE(huge.Connect(service->BarDataPort()));
    uint8_t header[8];
    // The 8-byte header holds a u32 length, a u16 type and a u16 field. A length with the top bit
    // set is refused, and the connection is closed.
    le::PutU32(header, 0x80000000u);
    le::PutU16(header + 4, wire::kLogin);
    le::PutU16(header + 6, 0);
    huge.Socket().SendAll(header, sizeof header);
    EXPECT_TRUE(huge.WaitClosed());

    // A log-on whose text length runs past the frame, and requests before log-on.
    WireClient cut;
    ASSERT_TRUE(cut.Connect(service->BarDataPort()));
    // A log-on payload whose text length reaches past its four bytes.
    std::vector<uint8_t> payload = {0, 200, 0, 'x'};
    cut.Send(wire::EncodeFrame(wire::kLogin, payload));
    // A heartbeat and an unknown type 999 are sent before any log-on. At least three malformed
    // lines show the service kept reading after the first bad frame.
    cut.Send(wire::EncodeEmpty(wire::kHeartbeat));
    cut.Send(wire::EncodeFrame(999, {1, 2, 3}));
    EXPECT_TRUE(service->WaitForLog("malformed channel=bd type=999", 2000));
    EXPECT_GE(service->CountLog("malformed channel=bd"), 3);

    // A history request of the wrong length from a logged-on client.
    good->Send(wire::EncodeFrame(wire::kHistory, std::vector<uint8_t>(50, 0)));
    // A history frame of the wrong length is logged as malformed. The next proper request on the
    // same logged-on connection is still answered.
    EXPECT_TRUE(service->WaitForLog("malformed channel=bd type=3", 2000));
    EXPECT_EQ(Ask(*good, "SPY", "5", 3).code, 1);
}

// The control port takes one command per line and answers each with a line starting OK or ERR. The
// log follows its "OK " answer, and "quit" ends with a plain "OK".
TEST_F(FeedServiceTest, ControlPortAnswersCommandsAndTheLog) {
    net::Socket c = net::Connect("127.0.0.1", service->ControlPort());
    ASSERT_TRUE(c.Valid());
    c.SendAll(std::string("clock show\nlog\nquit\n"));
    std::string got;
    char buf[4096];
    // Reads until 2 s pass without data or the service closes the connection.
    while (net::WaitReadable(c, 2000) == 1) {
        long n = c.Recv(buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    // rfind with position 0 tests that the text starts with the clock line and the start of the
    // log answer.
    EXPECT_EQ(got.rfind("OK 2026-12-14 10:31:45\nOK ", 0), 0u) << got;
    EXPECT_NE(got.find("started bd="), std::string::npos);
    EXPECT_EQ(got.substr(got.size() - 3), "OK\n");
}

// The breadth client sets interest in a preset's three symbols: each update of
// the clock brings all three, the advance/decline pair as issue counts of one
// universe; a clock that stood still wakes the service when it is set.
TEST_F(FeedServiceTest, APresetsThreeSymbolsStreamTogether) {
    auto st = LoggedOn(wire::kStreamingChannel);
    Interest(*st, {"SPY", "$@IINA", "$@IIND"});
    // Moving the clock from 10:31:45 to 10:32:05 wakes the stopped clock. Each symbol's update
    // stamped 10:31:50 is collected.
    ASSERT_EQ(service->Command("stream on"), "OK");
    ASSERT_EQ(service->Command("clock set 2026-12-14 10:32:05"), "OK 2026-12-14 10:32:05");
    std::map<std::string, UpdateRecord> at1150;  // the newest stamp, 10:31:50
    wire::Frame f;
    // The loop ends once all three symbols are in or no further trade frame arrives.
    while (at1150.size() < 3 && st->NextOfType(wire::kTrade, f)) {
        wire::TradeMsg t;
        ASSERT_TRUE(wire::Decode(f, t));
        if (t.update.minute == 31 && t.update.second == 50) at1150[t.symbol] = t.update;
    }
    ASSERT_EQ(at1150.size(), 3u);
    SimDateTime stamp;
    ASSERT_TRUE(ParseSimDateTime("2026-12-14 10:31:50", &stamp));
    for (const auto& [symbol, update] : at1150) {
        UpdateRecord want;
        ASSERT_TRUE(service->Market().Snapshot(symbol, stamp, &want));
        // Each streamed update equals the market's snapshot for that stamp byte for byte.
        EXPECT_EQ(std::memcmp(&want, &update, sizeof want), 0) << symbol;
    }
    const double a = at1150["$@IINA"].close, d = at1150["$@IIND"].close;
    EXPECT_GT(a, 100);
    EXPECT_GT(d, 100);
    // The advance and decline counts are each above 100. Together they stay within 3000, as counts
    // of one universe of issues.
    EXPECT_LE(a + d, 3000);
}

// Load generation: at a set rate the newest snapshot goes out again and again,
// also while the simulated clock stands.
TEST_F(FeedServiceTest, AnUpdateRateRepeatsTheNewestSnapshot) {
    auto st = LoggedOn(wire::kStreamingChannel);
    Interest(*st, {"QQQ"});
    ASSERT_EQ(service->Command("stream rate 200"), "OK");
    ASSERT_EQ(service->Command("stream on"), "OK");
    SimDateTime stamp;
    ASSERT_TRUE(ParseSimDateTime("2026-12-14 10:31:30", &stamp));  // the clock stands at 10:31:45
    UpdateRecord want;
    ASSERT_TRUE(service->Market().Snapshot("QQQ", stamp, &want));
    wire::Frame f;
    for (int k = 0; k < 20; ++k) {
        ASSERT_TRUE(st->NextOfType(wire::kTrade, f)) << k;
        wire::TradeMsg t;
        ASSERT_TRUE(wire::Decode(f, t));
        EXPECT_EQ(t.symbol, "QQQ");
        EXPECT_EQ(std::memcmp(&want, &t.update, sizeof want), 0) << k;
    }
    // Rate 0 stops the repeats. A wait of 0 only checks the log as it already is.
    EXPECT_EQ(service->Command("stream rate 0"), "OK");
    EXPECT_TRUE(service->WaitForLog("update symbol=QQQ time=10:31:30", 0));
}

// A verb with words it cannot take answers with its usage line. Refused commands leave no log
// line; an accepted one is logged as "command ..." before Command returns, so a wait of 0 finds
// it.
TEST_F(FeedServiceTest, EveryVerbAnswersItsUsageToWordsItCannotTake) {
    struct Case {
        const char* command;
        const char* answer;
    };
    const Case cases[] = {
        {"nonsense", "ERR unknown command nonsense"},
        {"user onlyname", "ERR user NAME PASSWORD"},
        {"login xx normal", "ERR login bd|st|both MODE"},
        {"login bd twice", "ERR login bd|st|both MODE"},
        {"login st refuse", "ERR login bd|st|both MODE"},
        {"history duplicate 5", "ERR history MODE"},
        {"history delay -1", "ERR history MODE"},
        {"unknown", "ERR unknown SYMBOL"},
        {"known", "ERR known SYMBOL [PRICE [DESCRIPTION]]"},
        {"known ABC cheap", "ERR known SYMBOL [PRICE [DESCRIPTION]]"},
        {"admin bd", "ERR admin bd|st|both CODE"},
        {"drop sideways", "ERR drop bd|st|both [CODE]"},
        {"accept maybe", "ERR accept on|off"},
        {"midnight now", "ERR midnight"},
        {"clock set 2026-02-30 10:00:00", "ERR clock set DATE TIME | speed X | pause | resume | show"},
        {"clock speed -2", "ERR clock set DATE TIME | speed X | pause | resume | show"},
        {"stream rate -1", "ERR stream on|off | rate X"},
        {"stream rate 20000", "ERR stream on|off | rate X"},
        {"trade SPY 25:00:00", "ERR trade SYMBOL HH:MM:SS [field=value ...]"},
        {"trade! SPY", "ERR trade! SYMBOL HH:MM:SS [field=value ...]"},
        {"trade SPY 10:00:00 color=red", "ERR bad field color=red"},
        {"trade SPY 10:00:00 color=1", "ERR unknown field color"},
        {"sleep soon", "ERR sleep MS"},
        {"logins both", "ERR logins bd|st"},
    };
    for (const Case& c : cases) EXPECT_EQ(service->Command(c.command), c.answer) << c.command;
    EXPECT_EQ(service->CountLog("command "), 0);  // refused commands are not logged
    // No session is logged on in this test.
    EXPECT_EQ(service->Command("logins st"), "OK 0");
    EXPECT_EQ(service->Command("history twice"), "OK");
    EXPECT_TRUE(service->WaitForLog("command history twice", 0));
}

// Stop ends every wait at once: a scenario sleeping for ten minutes, idle
// sessions and the listeners (the test would run into its time-out otherwise).
TEST_F(FeedServiceTest, StopEndsSleepingScenariosAndIdleSessions) {
    // Both sessions are open, and a scenario sleeps for 600000 ms before "stream on".
    auto bd = LoggedOn(wire::kBarDataChannel);
    auto st = LoggedOn(wire::kStreamingChannel);
    TempFolder folder("feed_service_sleep");
    const std::filesystem::path scenario = folder.path() / "sleep.txt";
    std::ofstream(scenario) << "sleep 600000\nstream on\n";
    std::string error;
    // RunScenarioFile returns while the scenario still sleeps; otherwise Stop below would never be
    // reached.
    ASSERT_TRUE(service->RunScenarioFile(scenario.string(), &error)) << error;
    service->Stop();
    EXPECT_EQ(service->CountLog("disconnect channel="), 2);  // both sessions ended before Stop returned
    // The line after the sleep never ran.
    EXPECT_EQ(service->CountLog("command stream on"), 0);
}

// The service keeps the burst day files of one symbol for the clients: read back
// with the trade-flow client's own reader, each line is one of the simulated
// market's bursts of that day, in time order, with the day's running counts.
TEST(FeedServiceBursts, DayFilesHoldTheMarketsBurstsAsTheClientReadsThem) {
    // A service that writes burst day files for one symbol, covering five days counted back from
    // the start day. The test waits until the five files are logged as written.
    TempFolder temp("feed_service_bursts");
    const std::filesystem::path& dir = temp.path();
    ServiceConfig config;
    config.barDataPort = 0;
    config.streamingPort = 0;
    config.streaming = false;
    config.speed = 0;
    config.burstFolder = dir.string();
    config.burstSymbol = "NVDA";
    config.burstDays = 5;
    ASSERT_TRUE(ParseSimDateTime("2026-12-16 11:00:00", &config.start));  // a Wednesday
    FeedService service(config);
    std::string error;
    ASSERT_TRUE(service.Start(&error)) << error;
    ASSERT_TRUE(service.WaitForLog("bursts files=5", 10000));

    // The location file points the client's reader at the folder the service writes to.
    std::ofstream(dir / "BurstLocation.txt") << dir.string() << "\n";
    BurstFolder folder;
    ASSERT_TRUE(ReadBurstLocation((dir / "BurstLocation.txt").string().c_str(), &folder));
    // Reads a day's file through the client's own line reader, line ends kept; a missing file
    // gives an empty list.
    auto readDay = [&](int day) {
        std::vector<std::string> lines;
        char path[512];
        EXPECT_TRUE(BuildBurstFilePath(folder.path, 2026, 12, day, path, sizeof path));
        FILE* f = std::fopen(path, "r");
        if (f == nullptr) return lines;
        char line[kTextLineSize];
        while (ReadLine(f, line, sizeof line, kBurstLineRule) == TextLine::kLine) lines.push_back(line);
        std::fclose(f);
        return lines;
    };
    // Compares each line with the market's bursts up to now. The time is given as minute of day,
    // the category as a digit, the side as '1' for buy and '2' otherwise, then shares divided by
    // 100 and the trade count.
    auto check = [&](int day, const SimDateTime& now) {
        SCOPED_TRACE(day);
        SimDateTime date = now;
        date.day = day;
        const std::vector<SimBurst> bursts = service.Market().Bursts("NVDA", date, now);
        const std::vector<std::string> lines = readDay(day);
        ASSERT_FALSE(bursts.empty());
        ASSERT_EQ(lines.size(), bursts.size());
        int buys = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            const SimBurst& b = bursts[k];
            ASSERT_EQ(lines[k].back(), '\n');  // every line is complete, so the client counts it
            const BurstLine r = ParseBurstLine(lines[k].c_str());
            EXPECT_EQ(r.hour * 60 + r.minute, b.minuteOfDay);
            EXPECT_EQ(r.category, char('0' + b.category));
            EXPECT_EQ(r.side, b.buy ? '1' : '2');
            EXPECT_EQ(r.field5, b.shares / 100);
            EXPECT_EQ(r.field6, b.trades);
            buys += b.buy;
            std::vector<std::string> fields;
            // The line end is stripped before splitting on commas, so the last field is a plain
            // number.
            std::stringstream in(lines[k].substr(0, lines[k].size() - 1));
            for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
            ASSERT_EQ(fields.size(), 9u);
            EXPECT_EQ(fields[3], "NVDA");
            // The seventh field is the 1-based running count, the eighth the running buys and the
            // ninth the running other side.
            EXPECT_EQ(fields[6], std::to_string(k + 1));
            EXPECT_EQ(fields[7], std::to_string(buys));
            EXPECT_EQ(fields[8], std::to_string(int(k + 1) - buys));
        }
    };
    SimDateTime now = config.start;
    for (int day : {10, 11, 14, 15, 16}) check(day, now);
    EXPECT_TRUE(readDay(9).empty());  // outside the five days
    // Today's file holds only bursts before 11:00, the start time.
    for (const std::string& line : readDay(16)) EXPECT_LT(ParseBurstLine(line.c_str()).hour, 11);

    // Today's file grows with the clock.
    const size_t morning = readDay(16).size();
    // Clearing the log keeps the wait below from matching the start's "files=5" line.
    service.ClearLog();
    ASSERT_EQ(service.Command("clock set 2026-12-16 15:30:00"), "OK 2026-12-16 15:30:00");
    // After the clock moves within the same day, only today's file is rewritten, now with the
    // bursts up to 15:30.
    ASSERT_TRUE(service.WaitForLog("bursts files=1", 10000));
    ASSERT_TRUE(ParseSimDateTime("2026-12-16 15:30:00", &now));
    check(16, now);
    EXPECT_GT(readDay(16).size(), morning);
    service.Stop();
}

}  // namespace
