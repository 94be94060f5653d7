/*
 * Fills a table of function pointers from libsecret at run time and hands it out. The table is a
 * function-local static, so it is set up on the first call, once even if several threads arrive
 * together, and later calls only ask it for the result.
 */
#include "screens/secret_library.h"

#include "core/loaded_library.h"

const Secret_Library* Load_Secret_Library(std::string& problem)
{
    // GLib's calls are found through libsecret, which needs GLib, GObject and GIO.
    static const Library_Calls<Secret_Library> loaded("libsecret-1.so.0", [](Loaded_Library& library,
                                                                              Secret_Library& c) {
        // Each name must be that of the function its field is declared from, since the compiler
        // cannot check a string against the field's type. A further call needs both a field in
        // Secret_Library and a Find here.
        library.Find("secret_password_lookup", c.Password_Lookup)
            .Find("secret_password_lookup_finish", c.Password_Lookup_Finish)
            .Find("secret_password_store", c.Password_Store)
            .Find("secret_password_store_finish", c.Password_Store_Finish)
            .Find("secret_password_clear", c.Password_Clear)
            .Find("secret_password_clear_finish", c.Password_Clear_Finish)
            .Find("secret_password_free", c.Password_Free)
            .Find("g_object_ref", c.Object_Ref)
            .Find("g_object_unref", c.Object_Unref)
            .Find("g_cancellable_new", c.Cancellable_New)
            .Find("g_cancellable_cancel", c.Cancellable_Cancel)
            .Find("g_cancellable_is_cancelled", c.Cancellable_Is_Cancelled)
            .Find("g_main_context_new", c.Main_Context_New)
            .Find("g_main_context_push_thread_default", c.Main_Context_Push_Thread_Default)
            .Find("g_main_context_pop_thread_default", c.Main_Context_Pop_Thread_Default)
            .Find("g_main_context_iteration", c.Main_Context_Iteration)
            .Find("g_timeout_source_new", c.Timeout_Source_New)
            .Find("g_source_set_callback", c.Source_Set_Callback)
            .Find("g_source_attach", c.Source_Attach)
            .Find("g_source_destroy", c.Source_Destroy)
            .Find("g_source_unref", c.Source_Unref)
            .Find("g_error_free", c.Error_Free);
    });
    // Asked on every call, so each caller gets the reason in its own problem string.
    return loaded.Get(problem);
}
