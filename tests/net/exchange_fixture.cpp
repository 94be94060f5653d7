/*
 * Gives each exchange test a connected network and a list of the waiting frames it showed. SetUp
 * empties the list and installs Record before connecting; Record, a free function with no test
 * object at hand, appends to the static list. TearDown stops the clicking before it removes the
 * observer and the network.
 */
#include "tests/net/exchange_fixture.h"

#include "core/engine.h"
#include "core/game_state.h"
#include "gui/messages.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"

#include <GL/gl.h>

#include <fstream>
#include <sstream>

std::vector<Shown_Frame> Exchange_Test::frames;

namespace {
// Any pixel of the waiting text's green, (0.2, 1.0, 0.2), in the rows where status texts go.
bool Status_Green_Drawn()
{
    constexpr int TOP = 195, HEIGHT = 130;
    std::vector<uint8_t> rows(size_t(SCREEN_WIDTH) * HEIGHT * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so the band from 195 to 325 below the top starts at
    // SCREEN_HEIGHT - 195 - 130.
    glReadPixels(0, SCREEN_HEIGHT - TOP - HEIGHT, SCREEN_WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // 0.2 of 255 is 51. The match is exact, so blended edge pixels do not count.
    for (size_t i = 0; i < rows.size(); i += 4)
        if (rows[i] == 51 && rows[i + 1] == 255 && rows[i + 2] == 51)
            return true;
    return false;
}

void Record(const Network_Mediator::Waiting_Frame& frame)
{
    // Reading pixels back is slow: only the first frames of a wait are looked at.
    const bool look = Exchange_Test::frames.size() < 3;
    Exchange_Test::frames.push_back({frame.status, frame.dots, frame.answered, frame.ok_clicked, look && Status_Green_Drawn()});
}
}

void Exchange_Test::SetUp()
{
    Windowed_Test::SetUp();
    Share_Working_Directory_With_Death_Tests();
    if (The_Messages == nullptr)
        new Messages();
    // The flag outlives a test, hence the reset here and in TearDown.
    The_Engine->quit = false;
    frames.clear();
    Network_Mediator::Set_Waiting_Frame_Observer(Record);
    network = std::make_unique<Network>();
    ASSERT_TRUE(Connect_Client(*network->client, server));
}

void Exchange_Test::TearDown()
{
    person.reset();
    Network_Mediator::Set_Waiting_Frame_Observer(nullptr);
    network.reset();
    The_Engine->quit = false;
}

void Exchange_Test::Keep_Clicking_Ok()
{
    Warp_Mouse(340, 410);
    person.emplace();
}

std::optional<std::string> Read_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

