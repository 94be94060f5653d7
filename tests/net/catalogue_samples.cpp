/*
 * Pairs sample messages with the bytes they must have on the wire. Each Make_Row call copies its
 * sample into the row's closures, so a caller can write the sample and compare the result with the
 * hex, or decode bytes and compare the message with the sample. The hex comes from no message
 * writer, which is what lets it catch a change of layout. The reliability test's row is put
 * together in a loop first; the others are literals.
 */
#include "tests/net/catalogue_samples.h"

// Both namespaces are opened, so a name they share, such as Chat_Text or Weapon_Fired, must be
// written with its namespace or it is ambiguous. The table is built anew on each call and its rows
// own their samples, so a caller may keep or change its copy.
std::vector<Row> Catalogue()
{
    using namespace To_Server;
    using namespace To_Client;
    To_Client::Reliability_Test counting;
    std::string counting_hex = "fa";
    // The values follow the id with no count before them, so the text starts "fa 00 01 02". As
    // neighbouring values differ, a dropped or swapped one changes the bytes. The hex grows with
    // the array, so a new size needs no edit here.
    for (size_t i = 0; i < counting.values.size(); ++i) {
        counting.values[i] = static_cast<uint8_t>(i);
        counting_hex += " " + Hex(&counting.values[i], 1);
    }
    // Numbers go low byte first and a string has a two-byte length before it: 300 is "2c 01" and
    // "hi" is "02 00 68 69". A stamp, the last argument, puts 17 and four bytes in front of the
    // id, so 1000 gives "17 e8 03 00 00". Fields that a flag or chat type leaves out add no bytes,
    // like the velocity and target of the standing Welcome_Player; keep them at the values a
    // decoded message has, since read_back compares with ==.
    return {
        // client to server
        Make_Row("C>S chat", To_Server::Chat_Text{"hi"}, "39 02 00 68 69"),
        Make_Row("C>S weapon fired", To_Server::Weapon_Fired{1, 1, 2, 3, 4},
                 "17 04 03 02 01 3a 01 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 80 40", 0x01020304),
        Make_Row("C>S player moving", To_Server::Player_Moving{100, 200, 0, 65535},
                 "17 e8 03 00 00 4f 00 00 c8 42 00 00 48 43 00 00 ff ff", 1000),
        Make_Row("C>S account creation", Account_Creation_Request{"a", "b", "c", "d", "e"},
                 "3c 01 00 61 01 00 62 01 00 63 01 00 64 01 00 65"),
        Make_Row("C>S login", Login_Request{"bob", "pw"}, "3e 03 00 62 6f 62 02 00 70 77"),
        Make_Row("C>S character selection", Character_Selection_Request{}, "40"),
        Make_Row("C>S character creation", Character_Creation_Request{"Zed"}, "42 03 00 5a 65 64"),
        Make_Row("C>S character deletion", Character_Deletion_Request{"Zed"}, "44 03 00 5a 65 64"),
        Make_Row("C>S entering world", Entering_World_Request{"Zed"}, "46 03 00 5a 65 64"),
        // server to client
        Make_Row("S>C new player joined", New_Player_Joined{7, 1, 2, "Ann"},
                 "31 07 00 00 80 3f 00 00 00 40 03 00 41 6e 6e"),
        Make_Row("S>C player disconnected", Player_Disconnected{7}, "37 07"),
        Make_Row("S>C chat type 0", To_Client::Chat_Text{0, 5, "yo"}, "39 00 05 02 00 79 6f"),
        Make_Row("S>C chat type 2", To_Client::Chat_Text{2, 0, "yo"}, "39 02 02 00 79 6f"),
        Make_Row("S>C chat type 4", To_Client::Chat_Text{4, 5, "yo"}, "39 04 05 02 00 79 6f"),
        Make_Row("S>C chat type 5", To_Client::Chat_Text{5, 0, ""}, "39 05"),
        Make_Row("S>C weapon fired", To_Client::Weapon_Fired{9, 2, 1, 2, 3, 4},
                 "3a 09 02 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 80 40"),
        Make_Row("S>C weapon fired, stamped", To_Client::Weapon_Fired{9, 2, 1, 2, 3, 4},
                 "17 10 00 00 00 3a 09 02 00 00 80 3f 00 00 00 40 00 00 40 40 00 00 80 40", 0x10),
        Make_Row("S>C player moving", To_Client::Player_Moving{9, 100, 200, 300, 400},
                 "4f 09 00 00 c8 42 00 00 48 43 2c 01 90 01"),
        Make_Row("S>C your entering a map",
                 Your_Entering_A_Map{1, 2, 3, {Map_Player{4, true, "", 8, 16, false},
                                               Map_Player{5, false, "Al", 1, 2, true, 0.5f, -1, 10, 20}}},
                 "48 00 00 80 3f 00 00 00 40 03 02"
                 " 04 01 00 00 00 41 00 00 80 41 00"
                 " 05 00 02 00 41 6c 00 00 80 3f 00 00 00 40 01 00 00 00 3f 00 00 80 bf 0a 00 14 00"),
        Make_Row("S>C player entering your map, new", Player_Entering_Your_Map{6, false, "Al", 1, 2},
                 "49 06 00 02 00 41 6c 00 00 80 3f 00 00 00 40"),
        Make_Row("S>C player entering your map, known", Player_Entering_Your_Map{6, true, "", 1, 2},
                 "49 06 01 00 00 80 3f 00 00 00 40"),
        Make_Row("S>C player leaving your map", Player_Leaving_Your_Map{6, 2}, "4a 06 02"),
        Make_Row("S>C hit", Hit{6, 300}, "4b 06 2c 01"),
        Make_Row("S>C missed", Missed{6}, "4c 06"),
        Make_Row("S>C player died", Player_Died{6, 1, 2}, "4d 06 00 00 80 3f 00 00 00 40"),
        Make_Row("S>C server text", Server_Text{"ok"}, "50 02 00 6f 6b"),
        Make_Row("S>C reliability test", counting, counting_hex),
        Make_Row("S>C account creation reply", Account_Creation_Reply{1}, "3d 01"),
        Make_Row("S>C login reply", Login_Request_Reply{2}, "3f 02"),
        Make_Row("S>C static data", To_Client::Static_Data{"patch.zip"}, "4e 09 00 70 61 74 63 68 2e 7a 69 70"),
        Make_Row("S>C character selection reply", Character_Selection_Reply{0, {"A", "Bo"}},
                 "41 00 02 01 00 41 02 00 42 6f"),
        Make_Row("S>C character selection failed", Character_Selection_Reply{1, {}}, "41 01"),
        Make_Row("S>C character creation reply", Character_Creation_Reply{1}, "43 01"),
        Make_Row("S>C character deletion reply", Character_Deletion_Reply{0}, "45 00"),
        Make_Row("S>C welcome to the game",
                 Welcome_To_The_Game{1, 2, 1, 2, "Hi",
                                     {Welcome_Player{3, 8, 16, true, 0.5f, -1, 10, 20, "Al"},
                                      Welcome_Player{4, 1, 2, false, 0, 0, 65535, 65535, "B"}}},
                 "17 20 00 00 00 47 01 02 00 00 80 3f 00 00 00 40 02 00 48 69 02"
                 " 03 00 00 00 41 00 00 80 41 01 00 00 00 3f 00 00 80 bf 0a 00 14 00 02 00 41 6c"
                 " 04 00 00 80 3f 00 00 00 40 00 01 00 42",
                 0x20),
    };
}

