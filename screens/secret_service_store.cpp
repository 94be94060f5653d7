/*
 * Makes libsecret's asynchronous calls behave like blocking ones with a time limit. Find, Keep and
 * Forget follow one path: load the library, start the call through Run_Bounded, then collect its
 * result or pass the failure to Note_Failure. Run_Bounded iterates a private main context until
 * On_Call_Done marks the shared Pending_Call done or a second timer abandons it. The library
 * pointer and that context are shared by all stores, while the give-up and logging flags belong to
 * each one.
 */
#include "screens/secret_service_store.h"

#include "screens/secret_library.h"

#include <iostream>
#include <memory>

namespace {
// Set by each call of the store before anything below runs.
const Secret_Library* lib = nullptr;

// The entry with the null name ends the attribute list. The user name is the sole attribute, so it
// alone tells one stored password from another.
const SecretSchema PASSWORD_SCHEMA = {
    "org.zorva.Password",
    SECRET_SCHEMA_NONE,
    {
        {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// One asynchronous call. The callback holds its own reference, so a call abandoned after its
// bound can still finish later without touching freed memory.
struct Pending_Call {
    bool done = false;
    // Null until the callback has run; afterwards it holds a reference of its own, which the
    // destructor gives back.
    GAsyncResult* result = nullptr;
    ~Pending_Call()
    {
        if (result != nullptr)
            lib->Object_Unref(result);
    }
};

void On_Call_Done(GObject*, GAsyncResult* result, gpointer data)
{
    // data is the heap-made shared_ptr from Run_Bounded. GIO lends the result only for the length
    // of the callback, hence the extra reference. After an abandoned call this delete drops the
    // last owner and frees the result too.
    auto* call = static_cast<std::shared_ptr<Pending_Call>*>(data);
    (*call)->result = static_cast<GAsyncResult*>(lib->Object_Ref(result));
    (*call)->done = true;
    delete call;
}

gboolean Cancel_Call(gpointer cancellable)
{
    // Cancelling only asks: the call still ends through On_Call_Done, normally with an error as
    // its result.
    lib->Cancellable_Cancel(static_cast<GCancellable*>(cancellable));
    return G_SOURCE_REMOVE;
}

gboolean Abandon_Call(gpointer abandoned)
{
    *static_cast<bool*>(abandoned) = true;
    return G_SOURCE_REMOVE;
}

// libsecret's service object belongs to the main context it was first used in: every call of
// the run goes through this one private context, iterated only while a call is waiting.
GMainContext* Store_Context()
{
    // Created on first use, so lib must be set by then, and kept for the rest of the run.
    static GMainContext* context = lib->Main_Context_New();
    return context;
}

// The caller owns a reference to the returned timer and must hand it to Drop_Timer. It fires only
// while the private context is being iterated.
GSource* Attach_Timer(uint32_t ms, GSourceFunc function, gpointer data)
{
    GSource* timer = lib->Timeout_Source_New(ms);
    lib->Source_Set_Callback(timer, function, data, nullptr);
    lib->Source_Attach(timer, Store_Context());
    return timer;
}

void Drop_Timer(GSource* timer)
{
    // Destroying detaches a timer that has not fired yet. Without it, a later iteration would call
    // Abandon_Call with a pointer to a local of a finished Run_Bounded.
    lib->Source_Destroy(timer);
    lib->Source_Unref(timer);
}

struct Call_Outcome {
    std::shared_ptr<Pending_Call> call;
    bool timed_out = false;
};

// Starts a call with start(cancellable, callback, data) and waits at most bound_ms for it; a
// late call is cancelled, and given as long again to notice before it is abandoned.
template <typename Start> Call_Outcome Run_Bounded(uint32_t bound_ms, Start start)
{
    GMainContext* context = Store_Context();
    // Must come before start: GIO delivers the callback to the context that is the thread's
    // default when the call begins. The pop at the end has to match it.
    lib->Main_Context_Push_Thread_Default(context);
    Call_Outcome outcome;
    outcome.call = std::make_shared<Pending_Call>();
    GCancellable* cancellable = lib->Cancellable_New();
    start(cancellable, On_Call_Done, new std::shared_ptr<Pending_Call>(outcome.call));

    GSource* cancel_timer = Attach_Timer(bound_ms, Cancel_Call, cancellable);
    bool abandoned = false;
    // With a bound of 5000 ms, the call is cancelled after 5 seconds and abandoned after 10.
    GSource* abandon_timer = Attach_Timer(2 * bound_ms, Abandon_Call, &abandoned);
    // TRUE blocks until something is ready, so the wait uses no processor time; the timers make
    // sure it wakes up.
    while (!outcome.call->done && !abandoned)
        lib->Main_Context_Iteration(context, TRUE);
    // A call may still succeed just after being cancelled. The callers look at the error first, so
    // such a call counts as answered although timed_out is set.
    outcome.timed_out = lib->Cancellable_Is_Cancelled(cancellable) || abandoned;
    Drop_Timer(cancel_timer);
    Drop_Timer(abandon_timer);
    lib->Object_Unref(cancellable);
    lib->Main_Context_Pop_Thread_Default(context);
    return outcome;
}

std::string Error_Text(GError* error)
{
    return error != nullptr && error->message != nullptr ? error->message : "no reason given";
}
}

Secret_Service_Store::Secret_Service_Store(uint32_t bound_ms) : bound_ms(bound_ms) {}

void Secret_Service_Store::Note_Failure(const char* what, bool timed_out, const std::string& reason)
{
    // A timeout ends all further calls of this store, while an ordinary error lets the next call
    // try again.
    answered = false;
    if (timed_out)
        given_up = true;
    if (failure_logged)
        return;
    failure_logged = true;
    // Standard error, not the log: the log holds the game's own lines and nothing more.
    std::cerr << "NO SECRET SERVICE ANSWERED (" << what << ": "
              << (timed_out ? "no answer within " + std::to_string(bound_ms) + " ms" : reason)
              << "), THE PASSWORD IS NOT REMEMBERED" << std::endl;
}

bool Secret_Service_Store::Library_Loaded(const char* what)
{
    std::string problem;
    lib = Load_Secret_Library(problem);
    if (lib == nullptr)
        Note_Failure(what, false, problem);
    return lib != nullptr;
}

std::optional<std::string> Secret_Service_Store::Find(const std::string& user_name)
{
    // No value can mean that the store gave up, that the call failed or that no password is kept;
    // answered is true only in the last case.
    if (given_up || !Library_Loaded("looking up a password"))
        return std::nullopt;
    const Call_Outcome outcome = Run_Bounded(bound_ms, [&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
        // The null at the end closes the list of attribute names and values.
        lib->Password_Lookup(&PASSWORD_SCHEMA, c, done, data, "user", user_name.c_str(), nullptr);
    });
    // An abandoned call has no result, so its finish function must not be called.
    if (!outcome.call->done) {
        Note_Failure("looking up a password", true, "");
        return std::nullopt;
    }
    GError* error = nullptr;
    gchar* found = lib->Password_Lookup_Finish(outcome.call->result, &error);
    if (error != nullptr) {
        Note_Failure("looking up a password", outcome.timed_out, Error_Text(error));
        lib->Error_Free(error);
        return std::nullopt;
    }
    answered = true;
    // Null without an error is a proper answer: nothing is stored for this user.
    if (found == nullptr)
        return std::nullopt;
    // Copied first, because the buffer belongs to libsecret and goes back through its own free
    // function.
    std::string password(found);
    lib->Password_Free(found);
    return password;
}

bool Secret_Service_Store::Keep(const std::string& user_name, const std::string& password)
{
    if (given_up || !Library_Loaded("keeping a password"))
        return false;
    // The label is what keyring programs display; lookups go by the user attribute instead.
    const std::string label = "ZORVA password for " + user_name;
    const Call_Outcome outcome = Run_Bounded(bound_ms, [&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
        lib->Password_Store(&PASSWORD_SCHEMA, SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), c, done,
                              data, "user", user_name.c_str(), nullptr);
    });
    if (!outcome.call->done) {
        Note_Failure("keeping a password", true, "");
        return false;
    }
    GError* error = nullptr;
    const bool kept = lib->Password_Store_Finish(outcome.call->result, &error);
    if (error != nullptr) {
        Note_Failure("keeping a password", outcome.timed_out, Error_Text(error));
        lib->Error_Free(error);
        return false;
    }
    answered = true;
    return kept;
}

void Secret_Service_Store::Forget(const std::string& user_name)
{
    if (given_up || !Library_Loaded("forgetting a password"))
        return;
    const Call_Outcome outcome = Run_Bounded(bound_ms, [&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
        lib->Password_Clear(&PASSWORD_SCHEMA, c, done, data, "user", user_name.c_str(), nullptr);
    });
    if (!outcome.call->done) {
        Note_Failure("forgetting a password", true, "");
        return;
    }
    GError* error = nullptr;
    // The returned flag is not needed: having had nothing to remove is no failure.
    lib->Password_Clear_Finish(outcome.call->result, &error);
    if (error != nullptr) {
        Note_Failure("forgetting a password", outcome.timed_out, Error_Text(error));
        lib->Error_Free(error);
        return;
    }
    answered = true;
}
