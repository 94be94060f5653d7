#pragma once
// What the tests of the front-end exchanges share: the window with one Messages (the waiting
// text's font), a Network connected to a Scripted_Server over 127.0.0.1, the frames the waiting
// screens showed, and someone to click OK.
#include "net/network.h"
#include "tests/support/clicking_person.h"
#include "tests/support/scripted_server.h"
#include "tests/support/test_window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Shown_Frame {
    std::string status;
    std::string dots;
    bool answered;
    bool ok_clicked;
    bool status_drawn; // some of the status text's green is on the screen
};

class Exchange_Test : public Windowed_Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Someone clicks the OK button over and over until the test ends.
    void Keep_Clicking_Ok();

    // The packets the client sent, without the connection's own.
    std::vector<Bytes> Requests() const { return server.Received(); }

    Scripted_Server server;
    std::unique_ptr<Network> network;
    std::optional<Clicking_Person> person;
public:
    static std::vector<Shown_Frame> frames;
};

// The text of a file, or nullopt when it cannot be read.
std::optional<std::string> Read_File(const std::string& path);
