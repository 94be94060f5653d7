#pragma once
// libsecret, loaded when a password is first looked up or kept rather than with the program: it
// brings GLib, GIO and their libraries, whose start-up the main menu would otherwise wait for.
// Only the calls the Secret Service store makes are looked up.
#include <libsecret/secret.h>

#include <string>

struct Secret_Library {
    decltype(&secret_password_lookup) Password_Lookup = nullptr;
    decltype(&secret_password_lookup_finish) Password_Lookup_Finish = nullptr;
    decltype(&secret_password_store) Password_Store = nullptr;
    decltype(&secret_password_store_finish) Password_Store_Finish = nullptr;
    decltype(&secret_password_clear) Password_Clear = nullptr;
    decltype(&secret_password_clear_finish) Password_Clear_Finish = nullptr;
    decltype(&secret_password_free) Password_Free = nullptr;
    decltype(&g_object_ref) Object_Ref = nullptr;
    decltype(&g_object_unref) Object_Unref = nullptr;
    decltype(&g_cancellable_new) Cancellable_New = nullptr;
    decltype(&g_cancellable_cancel) Cancellable_Cancel = nullptr;
    decltype(&g_cancellable_is_cancelled) Cancellable_Is_Cancelled = nullptr;
    decltype(&g_main_context_new) Main_Context_New = nullptr;
    decltype(&g_main_context_push_thread_default) Main_Context_Push_Thread_Default = nullptr;
    decltype(&g_main_context_pop_thread_default) Main_Context_Pop_Thread_Default = nullptr;
    decltype(&g_main_context_iteration) Main_Context_Iteration = nullptr;
    decltype(&g_timeout_source_new) Timeout_Source_New = nullptr;
    decltype(&g_source_set_callback) Source_Set_Callback = nullptr;
    decltype(&g_source_attach) Source_Attach = nullptr;
    decltype(&g_source_destroy) Source_Destroy = nullptr;
    decltype(&g_source_unref) Source_Unref = nullptr;
    decltype(&g_error_free) Error_Free = nullptr;
};

// The library with every call found, loaded on the first call and kept for the run; nullptr when
// it cannot be loaded or lacks a call, and then problem says what failed.
const Secret_Library* Load_Secret_Library(std::string& problem);
