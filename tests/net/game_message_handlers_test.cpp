// The in-game handlers on their own, with a target that writes down what it is told: which
// fields they read, in what order, what they change and which report ends a bad message.
#include "net/bit_reader.h"
#include "game/clock.h"
#include "net/game_message_handlers.h"
#include "net/game_message_target.h"
#include "net/message_ids.h"
#include "tests/support/scripted_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Calls = std::vector<std::string>;

// Turns each order from a handler into one line of text in calls, so a single comparison checks
// which orders came, with what values and in what sequence. Orders do not feed back into the
// answers: an added player does not join known and entering a map leaves local_map alone, so a
// test sets both itself.
struct Recording_Target : Game_Message_Target {
    // Kept apart from calls, so a test can tell a message that was only logged from one that
    // changed something.
    std::ostream& Console() override { return console; }
    // A question, not an order, so it leaves no line in calls; the answer decides which branch a
    // handler takes.
    bool Is_Remote_Player(uint8_t id) override { return known.count(id) > 0; }
    void Add_Remote_Player(const Remote_Player_Record& r) override
    {
        // The ids are uint8_t, which a stream would print as characters; int() makes them numbers.
        Note() << "add " << int(r.player_id) << " '" << r.name << "' (" << r.x << "," << r.y << ") map "
               << int(r.map_id);
        // Added before Done(), so a walking player still gives one line, not two. For a standing
        // one the walk fields are left out, and a test need not care what they hold.
        if (r.walking)
            Note() << " walking since " << r.time_stamp << " v (" << r.vx << "," << r.vy << ") to (" << r.target_x
                   << "," << r.target_y << ")";
        Done();
    }
    void Remove_Remote_Player(uint8_t id) override { Note() << "remove " << int(id); Done(); }
    void Set_Remote_Walk(uint8_t id, float x, float y, float vx, float vy, float tx, float ty, uint32_t behind) override
    {
        // The last argument is an age, not a time: a stamp of 9850 handled at 10000 arrives as
        // 150. Set_Remote_Movement below gets the stamp itself.
        Note() << "walk " << int(id) << " (" << x << "," << y << ") v (" << vx << "," << vy << ") to (" << tx << ","
               << ty << ") " << behind << " ms behind";
        Done();
    }
    void Place_Remote_Player(uint8_t id, float x, float y) override
    {
        Note() << "place " << int(id) << " (" << x << "," << y << ")";
        Done();
    }
    void Set_Remote_Movement(uint8_t id, uint32_t t, float x, float y, float tx, float ty) override
    {
        Note() << "move " << int(id) << " at " << t << " (" << x << "," << y << ") to (" << tx << "," << ty << ")";
        Done();
    }
    void Remote_Player_Enters_Local_Map(uint8_t id, float x, float y) override
    {
        Note() << "enters our map " << int(id) << " (" << x << "," << y << ")";
        Done();
    }
    void Set_Remote_Map(uint8_t id, uint8_t map_id) override
    {
        Note() << "map of " << int(id) << " = " << int(map_id);
        Done();
    }
    uint8_t Local_Map_Id() override { return local_map; }
    void Local_Player_Enters_Map(float x, float y, uint8_t map_id) override
    {
        Note() << "we enter map " << int(map_id) << " at (" << x << "," << y << ")";
        Done();
    }
    void Weapon_Fired(uint8_t shooter, uint8_t kind, float sx, float sy, float ax, float ay, uint32_t t) override
    {
        Note() << "shot " << int(shooter) << " kind " << int(kind) << " (" << sx << "," << sy << ") at (" << ax << ","
               << ay << ") stamp " << t;
        Done();
    }
    void Player_Hit(uint8_t id, uint16_t damage) override { Note() << "hit " << int(id) << " " << damage; Done(); }
    void Player_Missed(uint8_t id) override { Note() << "missed " << int(id); Done(); }
    void Player_Died(uint8_t id, float x, float y) override
    {
        Note() << "died " << int(id) << " (" << x << "," << y << ")";
        Done();
    }
    void Chat_Message(uint8_t speaker, uint32_t time, const std::string& text, bool over_head, float r, float g,
                      float b) override
    {
        // The words "over head" appear only when the flag is true, so an expected line without
        // them also checks that it was false.
        Note() << "chat " << int(speaker) << " at " << time << " '" << text << "'" << (over_head ? " over head" : "")
               << " rgb " << r << " " << g << " " << b;
        Done();
    }
    void Chat_Text(const std::string& text, float r, float g, float b) override
    {
        Note() << "text '" << text << "' rgb " << r << " " << g << " " << b;
        Done();
    }

    // Hands out the same stream until Done() is called, which lets one order be written in several
    // pieces.
    std::ostringstream& Note() { return line; }
    // Must end every recorded order. Without it the text would run on into the next order's line,
    // and the last one would never reach calls.
    void Done()
    {
        calls.push_back(line.str());
        // Empties the text but keeps the stream's default number format, which is why expected
        // lines say 200 for 200.0f and 0.2 for 0.2f.
        line.str("");
    }

    // Ids that count as other players. It starts empty, so in a test that does not fill it every
    // id is unknown.
    std::set<uint8_t> known;
    uint8_t local_map = 0;
    std::ostringstream console;
    std::ostringstream line;
    Calls calls;
};

// What came of one message: the report that ends a bad one, or nullopt, and how much the handler
// left in the stream. Both are needed, since a handler may return no report and still leave bytes
// behind.
struct Handled {
    std::optional<std::string> report;
    size_t unread_bytes;
};

// A fixed time makes the time-dependent results exact: chat lines are stamped 10000, and a walk
// stamped NOW - 150 is 150 ms behind.
constexpr uint32_t NOW = 10000;
const Manual_Clock AT_NOW(NOW);

// The message from its id on, as the header reader would leave it.
Handled Handle(Recording_Target& target, const Bytes& message, uint32_t time_stamp = 0)
{
    // The id goes to the handler as its own argument, so the reader starts one byte later. The
    // message must hold at least the id; with nothing more, as in the UnusedId case, the reader is
    // simply empty.
    Bit_Reader stream(message.data() + 1, message.size() - 1);
    std::optional<std::string> report = Handle_Game_Message(message[0], stream, time_stamp, AT_NOW, target);
    return {report, stream.Unread_Bytes()};
}


// Every handler with its fields cut short and with one byte too many.
struct Bad_Message {
    // Becomes the end of the test's name through the lambda at the bottom of the list, so
    // GoogleTest needs it unique and made of letters, digits or underscores.
    const char* name;
    Bytes message;
    // Compared with the optional report by its text, so a handler that accepts the message fails
    // the case as well.
    const char* report;
};

class Bad_Message_Test : public ::testing::TestWithParam<Bad_Message> {};

TEST_P(Bad_Message_Test, GivesItsOwnReport)
{
    Recording_Target target;
    // Player 1 must be known for the cases with a byte too many: a shot from an unknown shooter,
    // for one, returns before the end test and would give no report. Id 9 stays unknown for
    // DisconnectedUnknown.
    target.known = {1};
    EXPECT_EQ(Handle(target, GetParam().message).report, GetParam().report);
}

// One record of the entering-a-map list, 23 bytes: id 1, a 1 for already seen (so no name
// follows), the position as two floats, a 1 for walking, the velocity as two floats and the target
// as two 16-bit numbers. EnteringAMapWalkCut drops the last byte, which leaves half of the
// target's y.
const Bytes WALKING_RECORD = Bytes{1, 1} + F32(0) + F32(0) + Bytes{1} + F32(1) + F32(1) + U16(5) + U16(5);

// Some reports carry a count of what is left: two spare bytes after a chat text give 16 bits, the
// login reply has 8 bits after its id, and the bare id 48 has 0. The reliability test wants
// exactly 100 values. Bytes(100, id), with round brackets, is 100 equal bytes, the id and 99
// values, so it is one short; 102 bytes are one too many.
INSTANTIATE_TEST_SUITE_P(
    Handlers, Bad_Message_Test,
    ::testing::Values(
        Bad_Message{"JoinedShort", Bytes{MSGID_NEW_PLAYER_JOINED, 2} + F32(1) + Bytes{0, 0},
                    "READ()'ING IN TOO MUCH FROM A MSGID_NEW_PLAYER_JOINED PACKET!!"},
        Bad_Message{"JoinedLong", Bytes{MSGID_NEW_PLAYER_JOINED, 2} + F32(1) + F32(1) + Str("a") + Bytes{0},
                    "DID NOT READ IN ALL OF MSGID_NEW_PLAYER_JOINED!!!"},
        Bad_Message{"DisconnectedShort", {MSGID_PLAYER_DISCONNECTED},
                    "TRYING TO READ() IN TOO MUCH FROM A MSGID_PLAYER_DISCONNECTED PACKET!!"},
        Bad_Message{"DisconnectedUnknown", {MSGID_PLAYER_DISCONNECTED, 9},
                    "a player disconnected who's ID wasnt in our other_players registry!!!"},
        Bad_Message{"DisconnectedLong", {MSGID_PLAYER_DISCONNECTED, 1, 0}, "DID NOT READ IN ALL OF MSGID_PLAYER_DISCONNECTED!!!"},
        Bad_Message{"ChatWithoutType", {MSGID_CHAT_TEXT}, "TRIED TO READ() TOO MUCH FROM A MSGID_CHAT_TEXT!!!"},
        Bad_Message{"ChatWithoutSpeaker", {MSGID_CHAT_TEXT, 3}, "TRIED TO READ() TOO MUCH FROM A MSGID_CHAT_TEXT!!!"},
        Bad_Message{"ChatOfUnknownType", {MSGID_CHAT_TEXT, 5, 1, 0, 0}, "UKNOWN CHAT TYPE WHEN PARSING CHAT_TEXT MESSAGE!!"},
        Bad_Message{"ChatLong", Bytes{MSGID_CHAT_TEXT, 1} + Str("hi") + Bytes{0, 0},
                    "DID NOT READ IN ALL OF MSGID_CHAT_TEXT!!!   BITS LEFT IN PACKET: 16"},
        Bad_Message{"ShotShort", Bytes{MSGID_WEAPON_FIRED, 1, 0} + F32(1) + F32(1) + F32(1),
                    "TRYING TO READ() IN TOO MUCH FROM A MSGID_WEAPON_FIRED PACKET!!"},
        Bad_Message{"ShotLong", Bytes{MSGID_WEAPON_FIRED, 1, 0} + F32(1) + F32(1) + F32(2) + F32(2) + Bytes{0},
                    "DID NOT READ IN ALL OF MSGID_WEAPON_FIRED!!!"},
        Bad_Message{"MovingShort", Bytes{MSGID_PLAYER_MOVING, 1} + F32(1) + F32(1) + U16(1),
                    "READ()'ING IN TOO MUCH FROM A MSGID_PLAYER_MOVING PACKET!!"},
        Bad_Message{"MovingLong", Bytes{MSGID_PLAYER_MOVING, 1} + F32(1) + F32(1) + U16(1) + U16(1) + Bytes{0},
                    "DID NOT READ IN ALL OF MSGID_PLAYER_MOVING!!!"},
        Bad_Message{"EnteringAMapShort", Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(1) + F32(1) + Bytes{0},
                    "TRIED TO READ() IN TOO MUCH OF MSGID_YOUR_ENTERING_A_MAP!!!"},
        // The count promises two records, one is there.
        Bad_Message{"EnteringAMapRecordMissing", Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(1) + F32(1) + Bytes{0, 2} + WALKING_RECORD,
                    "TRIED TO READ() IN TOO MUCH OF MSGID_YOUR_ENTERING_A_MAP!!!"},
        Bad_Message{"EnteringAMapWalkCut", Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(1) + F32(1) + Bytes{0, 1} +
                                               Bytes(WALKING_RECORD.begin(), WALKING_RECORD.end() - 1),
                    "TRIED TO READ() IN TOO MUCH OF MSGID_YOUR_ENTERING_A_MAP!!!"},
        Bad_Message{"EnteringAMapLong", Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(1) + F32(1) + Bytes{0, 1} + WALKING_RECORD + Bytes{0},
                    "DID NOT READ IN ALL OF MSGID_YOUR_ENTERING_A_MAP!!!"},
        Bad_Message{"PlayerEnteringShort", Bytes{MSGID_PLAYER_ENTERING_YOUR_MAP, 1, 1} + F32(1),
                    "TRIED TO READ() IN TOO MUCH OF MSGID_PLAYER_ENTERING_YOUR_MAP!!!"},
        Bad_Message{"PlayerEnteringLong", Bytes{MSGID_PLAYER_ENTERING_YOUR_MAP, 1, 1} + F32(1) + F32(1) + Bytes{0},
                    "DID NOT READ IN ALL OF MSGID_PLAYER_ENTERING_YOUR_MAP!!!"},
        Bad_Message{"LeavingShort", {MSGID_PLAYER_LEAVING_YOUR_MAP, 1}, "TRIED TO READ() IN TOO MUCH OF MSGID_PLAYER_LEAVING_YOUR_MAP!!!"},
        Bad_Message{"LeavingLong", {MSGID_PLAYER_LEAVING_YOUR_MAP, 1, 2, 0}, "DID NOT READ IN ALL OF MSGID_PLAYER_LEAVING_YOUR_MAP!!!"},
        Bad_Message{"HitShort", {MSGID_HIT, 1, 0}, "TRIED TO READ() IN TOO MUCH OF MSGID_HIT!!!"},
        Bad_Message{"HitLong", {MSGID_HIT, 1, 0, 0, 0}, "DID NOT READ IN ALL OF MSGID_HIT!!"},
        Bad_Message{"MissedShort", {MSGID_MISSED}, "TRIED TO READ() IN TOO MUCH OF MSGID_MISSED!!!"},
        Bad_Message{"MissedLong", {MSGID_MISSED, 1, 0}, "DID NOT READ IN ALL OF MSGID_MISSED!!"},
        Bad_Message{"DiedShort", Bytes{MSGID_PLAYER_DIED, 1} + F32(1), "TRYING TO READ IN TOO MUCH OF A MSGID_PLAYER_DIED PACKET!!"},
        Bad_Message{"DiedLong", Bytes{MSGID_PLAYER_DIED, 1} + F32(1) + F32(1) + Bytes{0},
                    "DID NOT READ IN ALL OF A MSGID_PLAYER_DIED PACKET!!"},
        Bad_Message{"ReliabilityTest99", Bytes(100, MSGID_RELIABLITY_TEST),
                    "TRIED TO READ() IN TOO MUCH OF MSGID_RELLIABILITY_TEST!!!"},
        Bad_Message{"ReliabilityTest101", Bytes(102, MSGID_RELIABLITY_TEST), "DID NOT READ IN ALL OF MSGID_RELIABLITY_TEST!!!"},
        // Replies of the exchanges and the ids nobody uses have no handler during play.
        Bad_Message{"LoginReplyDuringPlay", {MSGID_LOGIN_REQUEST_REPLY, 0},
                    "UNHANDLED MESSAGE IN NETWORK::PROCCESS_GAME_MESSAGE()! MSGID = 63Bits In Packet: 8"},
        Bad_Message{"UnusedId", {48}, "UNHANDLED MESSAGE IN NETWORK::PROCCESS_GAME_MESSAGE()! MSGID = 48Bits In Packet: 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Types 0, 3 and 4 have a speaker's id before the text and become Chat_Message; types 1 and 2 go
// straight to the text and become Chat_Text. The time in the speaker's lines is the clock's 10000,
// not the message's stamp, which is 0 here.
TEST(Game_Message_Handlers, ChatTypesPickColourSpeakerAndOverHead)
{
    Recording_Target target;
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {Bytes{MSGID_CHAT_TEXT, 0, 7} + Str("hi"), "chat 7 at 10000 'hi' over head rgb 1 1 1"},
        {Bytes{MSGID_CHAT_TEXT, 1} + Str("hi"), "text 'hi' rgb 1 1 0"},
        {Bytes{MSGID_CHAT_TEXT, 2} + Str("hi"), "text 'hi' rgb 0.2 1 1"},
        {Bytes{MSGID_CHAT_TEXT, 3, 7} + Str("hi"), "chat 7 at 10000 'hi' rgb 0 0 1"},
        {Bytes{MSGID_CHAT_TEXT, 4, 7} + Str("hi"), "chat 7 at 10000 'hi' over head rgb 1 1 1"},
    };
    for (const auto& [message, call] : cases) {
        // Names the case in a failure, since all five share the same assertions.
        SCOPED_TRACE(call);
        // The target is shared by the cases, and ElementsAre accepts exactly one line.
        target.calls.clear();
        const Handled handled = Handle(target, message);
        EXPECT_EQ(handled.report, std::nullopt);
        EXPECT_THAT(target.calls, ElementsAre(call));
    }
}

// 255 characters are the most a chat text keeps. With 300, the 45 beyond that leave 45 bytes
// unread, and 45 * 8 is the 360 bits in the report. The shortened text still reaches the target:
// the report comes after the order and does not take it back.
TEST(Game_Message_Handlers, ChatOf255CharactersArrivesWholeAndALongerOneIsCut)
{
    Recording_Target target;
    EXPECT_EQ(Handle(target, Bytes{MSGID_CHAT_TEXT, 1} + Str(std::string(255, 'w'))).report, std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("text '" + std::string(255, 'w') + "' rgb 1 1 0"));

    target.calls.clear();
    EXPECT_EQ(Handle(target, Bytes{MSGID_CHAT_TEXT, 1} + Str(std::string(300, 'w'))).report,
              "DID NOT READ IN ALL OF MSGID_CHAT_TEXT!!!   BITS LEFT IN PACKET: 360");
    EXPECT_THAT(target.calls, ElementsAre("text '" + std::string(255, 'w') + "' rgb 1 1 0"));
}

TEST(Game_Message_Handlers, JoinersStandOnOurMap)
{
    Recording_Target target;
    // The message has no map field, so the handler asks the target. A 3 rather than the default 0
    // shows that it really did.
    target.local_map = 3;
    EXPECT_EQ(Handle(target, Bytes{MSGID_NEW_PLAYER_JOINED, 2} + F32(10) + F32(20) + Str("Ann")).report, std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("add 2 'Ann' (10,20) map 3"));
}

TEST(Game_Message_Handlers, ShotsOfKnownPlayersOnlyAndKnownKindsOnly)
{
    Recording_Target target;
    target.known = {1};
    // Where the shot starts, (100, 100), then where it is aimed, (400, 500).
    const Bytes aim = F32(100) + F32(100) + F32(400) + F32(500);
    // The stamp is passed on as it came, 9990, and not turned into an age against the clock.
    EXPECT_EQ(Handle(target, Bytes{MSGID_WEAPON_FIRED, 1, 1} + aim, 9990).report, std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("shot 1 kind 1 (100,100) at (400,500) stamp 9990"));
    EXPECT_EQ(target.console.str(), "1 <--- wpnid \n");

    // A kind past the rocket launcher is ignored after its console line.
    target.calls.clear();
    // Console text piles up over messages, so it is emptied before each comparison that should see
    // one message alone.
    target.console.str("");
    EXPECT_EQ(Handle(target, Bytes{MSGID_WEAPON_FIRED, 1, 3} + aim).report, std::nullopt);
    EXPECT_THAT(target.calls, IsEmpty());
    EXPECT_EQ(target.console.str(), "3 <--- wpnid \n");

    // Our own shot (we are not among the others): only the console line; the handler's own end
    // test is skipped, what is left is for the caller's.
    target.console.str("");
    // The spare byte at the end is there to be left over. One unread byte means that all the
    // shot's fields were consumed even though the shooter is unknown, and no report means that the
    // spare one was not objected to.
    const Handled own = Handle(target, Bytes{MSGID_WEAPON_FIRED, 5, 0} + aim + Bytes{0});
    EXPECT_EQ(own.report, std::nullopt);
    EXPECT_EQ(own.unread_bytes, 1u);
    EXPECT_THAT(target.calls, IsEmpty());
    EXPECT_EQ(target.console.str(), " RECIEVED WEAPON FIRED MESG FROM UNKNOWN PLAYER!!\n");
}

TEST(Game_Message_Handlers, MovementOfKnownPlayersCarriesTheStamp)
{
    Recording_Target target;
    target.known = {1};
    // 10.5 shows that the position keeps its fraction, and 65535, the largest 16-bit number, that
    // the target is read as unsigned.
    EXPECT_EQ(Handle(target, Bytes{MSGID_PLAYER_MOVING, 1} + F32(10.5f) + F32(20) + U16(300) + U16(65535), 9850).report,
              std::nullopt);
    // Player 2 is not known: the message is no error and gives no order, so calls below still
    // holds just the first move. The position is logged before the lookup, which is why both
    // console lines appear.
    EXPECT_EQ(Handle(target, Bytes{MSGID_PLAYER_MOVING, 2} + F32(1) + F32(2) + U16(3) + U16(4)).report, std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("move 1 at 9850 (10.5,20) to (300,65535)"));
    EXPECT_EQ(target.console.str(),
              "10.5 20 <--- x/y\n1 2 <--- x/y\nplayer's ID not found from a MSGID_PLAYER_MOVING packet\n");
}

TEST(Game_Message_Handlers, EnteringAMapUpdatesKnownPlayersAddsNewOnesThenMovesUs)
{
    Recording_Target target;
    target.known = {1, 2};
    // First our own position (64, 96), the map 4 and the count 3, then the records. The second
    // byte of a record says whether we have seen the player: 1 leaves the name out, 0 puts it
    // before the position. The byte after the position says whether a walk follows.
    const Bytes message = Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(64) + F32(96) + Bytes{4, 3} +
                          // known, walking (200, 0) since 150 ms ago: walked once the map is loaded
                          Bytes{1, 1} + F32(100) + F32(50) + Bytes{1} + F32(200) + F32(0) + U16(400) + U16(50) +
                          // known, standing
                          Bytes{2, 1} + F32(7) + F32(8) + Bytes{0} +
                          // new and walking: built from the reported place with the stamp
                          Bytes{3, 0} + Str("Cy") + F32(1) + F32(2) + Bytes{1} + F32(0) + F32(-200) + U16(1) + U16(0);
    EXPECT_EQ(Handle(target, message, NOW - 150).report, std::nullopt);
    // Our own entry comes last, after every record has been applied. The known walker gets the
    // age, 10000 - 9850 = 150, while the new one is handed the stamp 9850 itself. Map 4 for the
    // new player comes from the message, as local_map is still 0 here.
    EXPECT_THAT(target.calls, ElementsAre("walk 1 (100,50) v (200,0) to (400,50) 150 ms behind", "place 2 (7,8)",
                                          "add 3 'Cy' (1,2) map 4 walking since 9850 v (0,-200) to (1,0)",
                                          "we enter map 4 at (64,96)"));
}

TEST(Game_Message_Handlers, EnteringAMapStopsReadingAtAKnownPlayerWeDoNotHave)
{
    Recording_Target target;
    // Two records are promised and both are whole. The first claims that player 9 was seen before,
    // but known is empty; the second would add Cy if it were reached.
    const Bytes message = Bytes{MSGID_YOUR_ENTERING_A_MAP} + F32(0) + F32(0) + Bytes{2, 2} + Bytes{9, 1} + F32(1) +
                          F32(1) + Bytes{0} + Bytes{3, 0} + Str("Cy") + F32(1) + F32(2) + Bytes{0};
    const Handled handled = Handle(target, message);
    // The report speaks of unread data although nothing is wrong with the length: the rest of the
    // list was given up. We enter map 2 all the same, so a report does not mean that nothing was
    // changed.
    EXPECT_EQ(handled.report, "DID NOT READ IN ALL OF MSGID_YOUR_ENTERING_A_MAP!!!");
    EXPECT_THAT(target.calls, ElementsAre("we enter map 2 at (0,0)"));
    EXPECT_EQ(target.console.str(),
              " GOT A PLAYERS INFO WHOS NOT IN OUR OTHER PLAYERS LIST FROM A ENTERING MAP PACKET!!\n"
              " SERVER SAYS WE HAVE SEEN HIM BEFORE THOUGH........\n");
}

TEST(Game_Message_Handlers, PlayersEnteringAndLeavingOurMap)
{
    Recording_Target target;
    target.known = {1};
    // The entering message names no map either; a new player is put on this one.
    target.local_map = 2;
    // The 0 after the id announces a name and leads to an add. The 1 in the next message leaves
    // the name out and moves a player we already have.
    EXPECT_EQ(Handle(target, Bytes{MSGID_PLAYER_ENTERING_YOUR_MAP, 4, 0} + Str("Dee") + F32(5) + F32(6)).report,
              std::nullopt);
    EXPECT_EQ(Handle(target, Bytes{MSGID_PLAYER_ENTERING_YOUR_MAP, 1, 1} + F32(7) + F32(8)).report, std::nullopt);
    EXPECT_EQ(Handle(target, {MSGID_PLAYER_LEAVING_YOUR_MAP, 1, 5}).report, std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("add 4 'Dee' (5,6) map 2", "enters our map 1 (7,8)", "map of 1 = 5"));

    // Unknown ids: a console line each; the leaver's map byte stays for the caller's end test.
    target.calls.clear();
    target.console.str("");
    EXPECT_EQ(Handle(target, Bytes{MSGID_PLAYER_ENTERING_YOUR_MAP, 9, 1} + F32(7) + F32(8)).report, std::nullopt);
    // Only the id is read before the lookup fails, so the map byte 5 is the one left unread.
    const Handled leaving = Handle(target, {MSGID_PLAYER_LEAVING_YOUR_MAP, 9, 5});
    EXPECT_EQ(leaving.report, std::nullopt);
    EXPECT_EQ(leaving.unread_bytes, 1u);
    EXPECT_THAT(target.calls, IsEmpty());
    EXPECT_EQ(target.console.str(),
              " RECEIVED A MSGID_PLAYER_ENTERING_YOUR_MAP FROM A PLAYER NOT IN OUR LIST BUT THE SERVER SAYS WE HAVE SEEN HIM BEFORE!!\n"
              " GOT A PLAYER LEAVING YOUR MAP MESSAGE FROM A PLAYER NOT FOUND IN OUR LIST!!\n");
}

TEST(Game_Message_Handlers, VerdictsServerTextAndReliabilityTest)
{
    Recording_Target target;
    // Damage is 16 bits with the low byte first: 0x2C, 0x01 is 0x012C, which is 300.
    EXPECT_EQ(Handle(target, {MSGID_HIT, 3, 0x2C, 0x01}).report, std::nullopt);
    EXPECT_EQ(Handle(target, {MSGID_MISSED, 3}).report, std::nullopt);
    EXPECT_EQ(Handle(target, Bytes{MSGID_PLAYER_DIED, 3} + F32(32) + F32(64)).report, std::nullopt);
    // Far longer than the 255 characters a chat text may have, and it still arrives whole. Server
    // text goes to the console as well as to the target.
    EXPECT_EQ(Handle(target, Bytes{MSGID_SERVER_TEXT} + Str(std::string(1023, 's'))).report, std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("hit 3 300", "missed 3", "died 3 (32,64)",
                                          "text '" + std::string(1023, 's') + "' rgb 0 1 0"));
    // The whole console is compared, so this also shows that the hit, the miss and the death
    // before it logged nothing.
    EXPECT_EQ(target.console.str(), std::string(1023, 's') + " <--- msg\n");

    target.console.str("");
    Bytes test{MSGID_RELIABLITY_TEST};
    // Values 0, 2, 4 up to 198 all fit a byte and differ from one another, so a value skipped,
    // repeated or out of order would change the expected text.
    for (int i = 0; i < 100; ++i)
        test.push_back(uint8_t(i * 2));
    EXPECT_EQ(Handle(target, test).report, std::nullopt);
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += std::to_string(i * 2) + " <----- value sent\n";
    EXPECT_EQ(target.console.str(), expected);
}

} // namespace
