#pragma once
// Tells the service manager how the server stands (sd_notify's datagram, written here): "READY=1"
// once the world listens, "STOPPING=1" when it begins to stop. Outside a Type=notify service
// (no NOTIFY_SOCKET) nothing is sent.
#include <string>

// False when there is a manager to tell and it could not be told.
bool Notify_Service_Manager(const std::string& state);
