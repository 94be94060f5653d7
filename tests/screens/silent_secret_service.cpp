// silent_secret_service: owns the Secret Service's bus name and never answers a call, like a
// keyring waiting behind an unlock prompt that nobody sees. Prints "ready" once the name is
// owned, then runs until killed.
#include <gio/gio.h>

#include <cstdio>

namespace {
GDBusMessage* Swallow_Calls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer)
{
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

void On_Name_Acquired(GDBusConnection*, const gchar*, gpointer)
{
    std::printf("ready\n");
    std::fflush(stdout);
}
}

int main()
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "silent_secret_service: no session bus: %s\n", error->message);
        return 1;
    }
    g_dbus_connection_add_filter(bus, Swallow_Calls, nullptr, nullptr);
    g_bus_own_name_on_connection(bus, "org.freedesktop.secrets", G_BUS_NAME_OWNER_FLAGS_NONE, On_Name_Acquired,
                                 nullptr, nullptr, nullptr);
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}
