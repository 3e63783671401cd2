/*
 * Exposes windows, their buttons and a modal alert to screen readers as a tree of ATK objects,
 * using GLib and ATK libraries opened at run time. Start loads the libraries, registers the object
 * types and brings the bridge up; Publish, Focus and BeginAlert then edit a tree of Node records,
 * and ATK reads it through callbacks that find their state in g_impl. Requests are served inside
 * Pump, which must be called again after each wake. Between pumps a second thread polls the
 * descriptors GLib last waited on and calls the wake function when one has something to read.
 * Button presses travel the other way, queued until TakePresses collects them.
 */
#include "platform/sdl/AtkBridge.h"

// Only the headers' types and layouts are used: every call goes through
// the table filled by dlsym, so nothing here links against GLib or ATK.
#define G_DISABLE_CAST_CHECKS
#include <atk/atk.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace {

// The calls used, looked up by name.
struct Api {
    gboolean (*main_context_iteration)(GMainContext*, gboolean);
    gboolean (*main_context_pending)(GMainContext*);
    void (*main_context_set_poll_func)(GMainContext*, GPollFunc);
    GLogFunc (*log_set_default_handler)(GLogFunc, gpointer);
    GType (*type_register_static)(GType, const gchar*, const GTypeInfo*, GTypeFlags);
    void (*type_add_interface_static)(GType, GType, const GInterfaceInfo*);
    gpointer (*type_class_ref)(GType);
    gpointer (*type_default_interface_ref)(GType);
    GType (*type_from_name)(const gchar*);
    GType (*type_fundamental)(GType);
    gpointer (*object_new)(GType, const gchar*, ...);
    gpointer (*object_ref)(gpointer);
    void (*object_unref)(gpointer);
    void (*object_notify)(GObject*, const gchar*);
    void (*signal_emit_by_name)(gpointer, const gchar*, ...);
    guint (*signal_lookup)(const gchar*, GType);
    gulong (*signal_add_emission_hook)(guint, GQuark, GSignalEmissionHook, gpointer,
                                       GDestroyNotify);
    void (*signal_remove_emission_hook)(guint, gulong);
    GType (*atk_object_get_type)();
    GType (*atk_util_get_type)();
    GType (*atk_component_get_type)();
    GType (*atk_action_get_type)();
    GType (*atk_window_get_type)();
    AtkStateSet* (*state_set_new)();
    gboolean (*state_set_add_state)(AtkStateSet*, AtkStateType);
    void (*object_notify_state_change)(AtkObject*, AtkState, gboolean);
    void (*focus_tracker_notify)(AtkObject*);
    int (*bridge_init)(int*, char***);
    void (*bridge_cleanup)();
};

// Stores the symbol's address in *pfn, with the type taken from the field itself, and reports
// false when the library lacks it.
template <typename F> bool Load(void* lib, F* pfn, const char* name) {
    *pfn = reinterpret_cast<F>(dlsym(lib, name));
    return *pfn != nullptr;
}

bool LoadApi(Api* a) {
    // Kept loaded for the life of the process: GLib cannot be unloaded.
    void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    void* atk = dlopen("libatk-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    void* bridge = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    // All four libraries are needed; if one is absent Start gives up and returns null, and the
    // program goes on without a bridge.
    if (glib == nullptr || gobject == nullptr || atk == nullptr || bridge == nullptr)
        return false;
    // The chain stops at the first missing symbol and leaves the later fields unset, so the table
    // may be used only after a true result.
    return Load(glib, &a->main_context_iteration, "g_main_context_iteration") &&
           Load(glib, &a->main_context_pending, "g_main_context_pending") &&
           Load(glib, &a->main_context_set_poll_func, "g_main_context_set_poll_func") &&
           Load(glib, &a->log_set_default_handler, "g_log_set_default_handler") &&
           Load(gobject, &a->type_register_static, "g_type_register_static") &&
           Load(gobject, &a->type_add_interface_static, "g_type_add_interface_static") &&
           Load(gobject, &a->type_class_ref, "g_type_class_ref") &&
           Load(gobject, &a->type_default_interface_ref, "g_type_default_interface_ref") &&
           Load(gobject, &a->type_from_name, "g_type_from_name") &&
           Load(gobject, &a->type_fundamental, "g_type_fundamental") &&
           Load(gobject, &a->object_new, "g_object_new") &&
           Load(gobject, &a->object_ref, "g_object_ref") &&
           Load(gobject, &a->object_unref, "g_object_unref") &&
           Load(gobject, &a->object_notify, "g_object_notify") &&
           Load(gobject, &a->signal_emit_by_name, "g_signal_emit_by_name") &&
           Load(gobject, &a->signal_lookup, "g_signal_lookup") &&
           Load(gobject, &a->signal_add_emission_hook, "g_signal_add_emission_hook") &&
           Load(gobject, &a->signal_remove_emission_hook, "g_signal_remove_emission_hook") &&
           Load(atk, &a->atk_object_get_type, "atk_object_get_type") &&
           Load(atk, &a->atk_util_get_type, "atk_util_get_type") &&
           Load(atk, &a->atk_component_get_type, "atk_component_get_type") &&
           Load(atk, &a->atk_action_get_type, "atk_action_get_type") &&
           Load(atk, &a->atk_window_get_type, "atk_window_get_type") &&
           Load(atk, &a->state_set_new, "atk_state_set_new") &&
           Load(atk, &a->state_set_add_state, "atk_state_set_add_state") &&
           Load(atk, &a->object_notify_state_change, "atk_object_notify_state_change") &&
           Load(atk, &a->focus_tracker_notify, "atk_focus_tracker_notify") &&
           Load(bridge, &a->bridge_init, "atk_bridge_adaptor_init") &&
           Load(bridge, &a->bridge_cleanup, "atk_bridge_adaptor_cleanup");
}

// One object of the tree. Its GObject holds a pointer back; when the node
// goes, the pointer is cleared and the object answers as defunct to
// whoever still holds it.
struct Node {
    AtkRole role = ATK_ROLE_UNKNOWN;
    std::string name;
    // The caller's window number, passed to the place function and copied into each Press; the
    // alert and its label carry 0.
    int window = 0;
    RECT rcBounds = {0, 0, 0, 0}; // buttons: in the window's client area
    bool bFocused = false;
    // The node owns one reference, taken at creation and released in DropNode; others may hold the
    // object for longer than the node exists.
    AtkObject* obj = nullptr;
    Node* parent = nullptr;
    // Owned, except that the application node itself is a member of Impl. For a frame the order is
    // that of the buttons passed to Publish, so a child's position is its button index.
    std::vector<Node*> children;
};

// The instance layout registered with GObject. AtkObject must stay the first member, because
// pointers to the two are cast into each other. GObject zero-fills new instances, so node is null
// until NewNode or Start sets it.
struct NodeObject {
    AtkObject parent;
    Node* node;
};

// Accepts AtkComponent and AtkAction pointers as well, since a GObject interface pointer is the
// address of the instance itself. A null result means a null object or one whose node has been
// dropped.
Node* NodeOf(gpointer obj) {
    return obj != nullptr ? reinterpret_cast<NodeObject*>(obj)->node : nullptr;
}

void SilentLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

} // namespace

// The state behind one AtkBridge. The tree, presses, hooks and polled belong to the main thread;
// watch, bArmed and bStop are shared with the watching thread and are touched under the mutex.
struct AtkBridge::Impl {
    Api api;
    std::string appName;
    PlaceFn place;
    // Called from the watching thread in Watch and from the main thread in Pump, so it must be
    // callable from both.
    WakeFn wake;
    Node app;
    // The top-level children of app, kept so that a window can be found by its number. An entry is
    // removed here before DropNode deletes it.
    std::vector<Node*> frames; // also the alert, while one is open
    Node* alert = nullptr;
    std::vector<Press> presses;
    // ATK hands back just the hook id when a listener is removed, while GLib needs the signal as
    // well.
    std::map<gulong, guint> hooks; // emission hook -> its signal
    bool bBridgeUp = false;

    // The watching thread (see AtkBridge.h).
    std::vector<pollfd> polled; // what GLib polled last; the main thread's
    std::mutex mutex;
    std::vector<pollfd> watch; // handed to the thread under the mutex
    // True while the descriptors in watch are to be polled: set by Pump, cleared by Watch once one
    // is ready.
    bool bArmed = false;
    bool bStop = false;
    // Read end, then write end. A byte written here makes the watching thread leave its poll and
    // look at watch and bStop again; both stay -1 if the pipe cannot be made.
    int pipeFds[2] = {-1, -1};
    std::thread thread;

    Node* NewNode(AtkRole role, const std::string& name, int window, Node* parent, bool bWindow);
    void DropNode(Node* node);
    Node* Frame(int window);
    void Watch();
    bool ScreenRect(const Node* node, RECT* prc);
};

namespace {

// ATK's callbacks carry no user pointer, so they find the bridge here. It is set before
// bridge_init, and cleared when that fails or the bridge is destroyed.
AtkBridge::Impl* g_impl = nullptr; // the one bridge ATK's global calls reach
// GObject types cannot be unregistered, so both type numbers outlive a bridge and a later Start
// uses them again.
GType g_nodeType = 0;
GType g_windowType = 0;

// --- AtkObject --------------------------------------------------------------
const gchar* GetName(AtkObject* obj) {
    Node* n = NodeOf(obj);
    return n != nullptr ? n->name.c_str() : nullptr;
}

// ATK's get_parent returns a borrowed pointer, so no reference is added here, unlike in RefChild.
AtkObject* GetParent(AtkObject* obj) {
    Node* n = NodeOf(obj);
    return n != nullptr && n->parent != nullptr ? n->parent->obj : nullptr;
}

gint GetNChildren(AtkObject* obj) {
    Node* n = NodeOf(obj);
    return n != nullptr ? static_cast<gint>(n->children.size()) : 0;
}

AtkObject* RefChild(AtkObject* obj, gint i) {
    Node* n = NodeOf(obj);
    if (n == nullptr || i < 0 || i >= static_cast<gint>(n->children.size()))
        return nullptr;
    // The caller of ref_child owns the reference it gets and will drop it, so one is added to the
    // node's own.
    return static_cast<AtkObject*>(g_impl->api.object_ref(n->children[i]->obj));
}

// Searches the parent's list on each call, so the answer stays right after siblings are dropped.
// The application object has no parent and yields -1.
gint GetIndexInParent(AtkObject* obj) {
    Node* n = NodeOf(obj);
    if (n == nullptr || n->parent == nullptr)
        return -1;
    for (size_t i = 0; i < n->parent->children.size(); ++i)
        if (n->parent->children[i] == n)
            return static_cast<gint>(i);
    return -1;
}

AtkRole GetRole(AtkObject* obj) {
    Node* n = NodeOf(obj);
    return n != nullptr ? n->role : ATK_ROLE_UNKNOWN;
}

// Builds a fresh set for each call, which the caller owns. States are derived from the node's role
// and focus flag rather than stored, so a change of bFocused shows at the next query.
AtkStateSet* RefStateSet(AtkObject* obj) {
    const Api& a = g_impl->api;
    AtkStateSet* set = a.state_set_new();
    Node* n = NodeOf(obj);
    if (n == nullptr) {
        // A dropped object reports this state alone: none of the visible or enabled states apply
        // to it any more.
        a.state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    for (AtkStateType s :
         {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING})
        a.state_set_add_state(set, s);
    if (n->role == ATK_ROLE_PUSH_BUTTON) {
        a.state_set_add_state(set, ATK_STATE_FOCUSABLE);
        if (n->bFocused)
            a.state_set_add_state(set, ATK_STATE_FOCUSED);
    } else if (n->role == ATK_ROLE_FRAME || n->role == ATK_ROLE_ALERT) {
        a.state_set_add_state(set, ATK_STATE_ACTIVE);
        if (n->role == ATK_ROLE_ALERT)
            a.state_set_add_state(set, ATK_STATE_MODAL);
    }
    return set;
}

// Runs once, when the class is first used. The window type has no initialiser of its own and
// inherits these entries, as GObject copies the parent's class structure.
void NodeClassInit(gpointer klass, gpointer) {
    AtkObjectClass* k = static_cast<AtkObjectClass*>(klass);
    k->get_name = GetName;
    k->get_parent = GetParent;
    k->get_n_children = GetNChildren;
    k->ref_child = RefChild;
    k->get_index_in_parent = GetIndexInParent;
    k->get_role = GetRole;
    k->ref_state_set = RefStateSet;
}

// --- AtkComponent -----------------------------------------------------------
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* w, gint* h, AtkCoordType type) {
    // Stays all zero when the node is gone, its role has no place on screen (application, alert,
    // label) or the window cannot be placed, so the caller gets an empty rectangle at the origin.
    RECT screen = {0, 0, 0, 0};
    Node* n = NodeOf(component);
    if (n != nullptr && g_impl->ScreenRect(n, &screen) && type != ATK_XY_SCREEN) {
        // Relative to the window (or to the frame, the buttons' parent):
        // the same origin here.
        RECT window = {0, 0, 0, 0};
        if (g_impl->place && g_impl->place(n->window, &window)) {
            // Undoes the offset added by ScreenRect: in a window at x 100, a button whose left
            // edge is 20 comes back as 120 and is reported as 20.
            screen.left -= window.left, screen.right -= window.left;
            screen.top -= window.top, screen.bottom -= window.top;
        }
    }
    // Each out pointer is tested because callers may ask for the position or the size alone.
    if (x)
        *x = screen.left;
    if (y)
        *y = screen.top;
    if (w)
        *w = screen.right - screen.left;
    if (h)
        *h = screen.bottom - screen.top;
}

void ComponentInit(gpointer iface, gpointer) {
    static_cast<AtkComponentIface*>(iface)->get_extents = GetExtents;
}

// --- AtkAction: one action, "press", on buttons ------------------------------
gboolean DoAction(AtkAction* action, gint i) {
    Node* n = NodeOf(action);
    if (n == nullptr || n->role != ATK_ROLE_PUSH_BUTTON || i != 0)
        return FALSE;
    // Only queued: the press is acted on by whoever calls TakePresses, outside ATK's call. The
    // index is the button's position at this moment.
    g_impl->presses.push_back(AtkBridge::Press{n->window, GetIndexInParent(n->obj)});
    return TRUE;
}

gint GetNActions(AtkAction* action) {
    Node* n = NodeOf(action);
    return n != nullptr && n->role == ATK_ROLE_PUSH_BUTTON ? 1 : 0;
}

// Asks GetNActions first, so windows, labels and dropped objects, which share the interface
// through their type, have no named action.
const gchar* ActionName(AtkAction* action, gint i) {
    return GetNActions(action) == 1 && i == 0 ? "press" : nullptr;
}

const gchar* ActionLocalizedName(AtkAction* action, gint i) {
    return GetNActions(action) == 1 && i == 0 ? "Press" : nullptr;
}

void ActionInit(gpointer iface, gpointer) {
    AtkActionIface* a = static_cast<AtkActionIface*>(iface);
    a->do_action = DoAction;
    a->get_n_actions = GetNActions;
    a->get_name = ActionName;
    a->get_localized_name = ActionLocalizedName;
}

// Nothing to fill in: AtkWindow is wanted for its signals, and implementing it is what lets
// "create" and "activate" be emitted on a frame or alert.
void WindowInit(gpointer, gpointer) {}

// --- AtkUtil: the root and the bridge's event listeners ----------------------
AtkObject* GetRoot() {
    return g_impl != nullptr ? g_impl->app.obj : nullptr;
}

const gchar* ToolkitName() {
    return "Brino";
}

const gchar* ToolkitVersion() {
    return "1";
}

// "Toolkit:Type:signal" (the bridge's form): an emission hook on that
// signal of that type; 0 for anything else.
guint AddGlobalListener(GSignalEmissionHook listener, const gchar* eventType) {
    if (g_impl == nullptr || eventType == nullptr)
        return 0;
    std::string s(eventType);
    // For "Gtk:AtkObject:children-changed" the colons are at 3 and 13, which gives the type
    // "AtkObject" and the signal "children-changed". With fewer than two colons the request is
    // refused.
    size_t first = s.find(':');
    size_t second = first == std::string::npos ? first : s.find(':', first + 1);
    if (second == std::string::npos)
        return 0;
    const Api& a = g_impl->api;
    GType type = a.type_from_name(s.substr(first + 1, second - first - 1).c_str());
    if (type == 0)
        return 0;
    // A type's signals are registered when its class or interface is initialised, so that is
    // forced here; otherwise the lookup below could miss a signal of a type not yet used.
    if (a.type_fundamental(type) == G_TYPE_INTERFACE)
        a.type_default_interface_ref(type);
    else
        a.type_class_ref(type);
    guint signal = a.signal_lookup(s.substr(second + 1).c_str(), type);
    if (signal == 0)
        return 0;
    gulong hook = a.signal_add_emission_hook(signal, 0, listener, nullptr, nullptr);
    g_impl->hooks[hook] = signal;
    return static_cast<guint>(hook);
}

void RemoveGlobalListener(guint id) {
    if (g_impl == nullptr)
        return;
    // An id that was never handed out, or was already removed, is ignored.
    auto it = g_impl->hooks.find(id);
    if (it != g_impl->hooks.end()) {
        g_impl->api.signal_remove_emission_hook(it->second, it->first);
        g_impl->hooks.erase(it);
    }
}

// GLib's poll, recording what it waits on for the watching thread.
gint RecordingPoll(GPollFD* fds, guint n, gint timeout) {
    if (g_impl != nullptr) {
        // Each poll replaces the list, so it holds the set of the latest one. GLib may add or drop
        // descriptors between polls, and an old list could name closed ones.
        g_impl->polled.clear();
        for (guint i = 0; i < n; ++i)
            g_impl->polled.push_back(pollfd{fds[i].fd, static_cast<short>(fds[i].events), 0});
    }
    // GPollFD is struct pollfd's layout on this system.
    return ::poll(reinterpret_cast<pollfd*>(fds), n, timeout);
}

} // namespace

// Creates the node together with its object and appends it to the parent. bWindow picks the type
// that has the AtkWindow signals, which frames and the alert need.
Node* AtkBridge::Impl::NewNode(AtkRole role, const std::string& name, int window, Node* parent,
                               bool bWindow) {
    Node* n = new Node();
    n->role = role;
    n->name = name;
    n->window = window;
    n->parent = parent;
    n->obj = static_cast<AtkObject*>(api.object_new(bWindow ? g_windowType : g_nodeType, nullptr));
    // Must come before the signal below: a listener may query the new object at once, and without
    // its node it would answer as defunct.
    reinterpret_cast<NodeObject*>(n->obj)->node = n;
    if (parent != nullptr) {
        parent->children.push_back(n);
        api.signal_emit_by_name(parent->obj, "children-changed::add",
                                static_cast<guint>(parent->children.size() - 1), n->obj);
    }
    return n;
}

// Removes a node and everything below it, children first, then deletes it. The caller must already
// have taken a top-level node out of frames, or a dangling pointer would stay there.
void AtkBridge::Impl::DropNode(Node* n) {
    // Each call erases the child from this list, which is what ends the loop; going from the back
    // keeps the remaining indices unchanged.
    while (!n->children.empty())
        DropNode(n->children.back());
    if (n->parent != nullptr) {
        auto& siblings = n->parent->children;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == n) {
                siblings.erase(siblings.begin() + static_cast<long>(i));
                // Sent after the erase, so that the child count is already the new one, but before
                // the node is detached, so that listeners can still read the name and role of what
                // is leaving.
                api.signal_emit_by_name(n->parent->obj, "children-changed::remove",
                                        static_cast<guint>(i), n->obj);
                break;
            }
        }
    }
    // Detached before the state change is announced, so that a listener asking for the states gets
    // the defunct answer. The reference goes last because the calls before it still use the
    // object.
    reinterpret_cast<NodeObject*>(n->obj)->node = nullptr;
    api.object_notify_state_change(n->obj, ATK_STATE_DEFUNCT, TRUE);
    api.object_unref(n->obj);
    delete n;
}

// Skips the alert, which sits in the same list with window number 0 and must not be taken for a
// window of that number.
Node* AtkBridge::Impl::Frame(int window) {
    for (Node* f : frames)
        if (f->window == window && f != alert)
            return f;
    return nullptr;
}

// Button bounds are offset by the window's origin as the place function reports it. Other roles
// than button and frame have no rectangle; on false *prc is left untouched.
bool AtkBridge::Impl::ScreenRect(const Node* n, RECT* prc) {
    RECT window;
    if (!place || !place(n->window, &window))
        return false;
    if (n->role == ATK_ROLE_PUSH_BUTTON)
        *prc = RECT{window.left + n->rcBounds.left, window.top + n->rcBounds.top,
                    window.left + n->rcBounds.right, window.top + n->rcBounds.bottom};
    else if (n->role == ATK_ROLE_FRAME)
        *prc = window;
    else
        return false;
    return true;
}

// The watching thread's loop: copy the descriptors under the mutex, poll without it, then either
// reload or wake the main thread. It never reads GLib's descriptors, it just learns that they are
// ready.
void AtkBridge::Impl::Watch() {
    for (;;) {
        std::vector<pollfd> fds;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bStop)
                return;
            // While disarmed the thread waits on the pipe alone. Otherwise a descriptor the main
            // thread has not read yet would make poll return at once, over and over.
            if (bArmed)
                fds = watch;
        }
        // Goes last, so that back() finds it below and the readiness loop can stop one short of
        // it.
        fds.push_back(pollfd{pipeFds[0], POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue; // interrupted: look again
        // Checked first, since the copied descriptors may be out of date. Nothing is lost by
        // skipping them: one that is still ready shows up again in the next poll if it is still
        // watched.
        if (fds.back().revents != 0) {
            char buf[64];
            // Drains the bytes of several Pump calls at once; the read end is non-blocking, so the
            // loop ends when the pipe is empty.
            while (::read(pipeFds[0], buf, sizeof buf) > 0) {
            }
            continue; // new descriptors, or the end
        }
        bool bReady = false;
        for (size_t i = 0; i + 1 < fds.size(); ++i)
            bReady = bReady || fds[i].revents != 0;
        if (bReady) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                bArmed = false; // until the main thread has read what came
            }
            // Called after the mutex is released, so the main thread can enter Pump without
            // waiting for this call to return.
            if (wake)
                wake();
        }
    }
}

std::unique_ptr<AtkBridge> AtkBridge::Start(const std::string& appName, PlaceFn place,
                                            WakeFn wake) {
    if (g_impl != nullptr)
        return nullptr; // ATK knows one root per process
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off != nullptr && std::strcmp(off, "1") == 0)
        return nullptr;
    // Without a session bus, the bus library would start one of its own
    // (autolaunch): no bus means no screen reader to talk to.
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* a11y = std::getenv("AT_SPI_BUS_ADDRESS");
    // One address is enough, and an empty variable counts as unset.
    if ((session == nullptr || *session == '\0') && (a11y == nullptr || *a11y == '\0'))
        return nullptr;

    std::unique_ptr<Impl> impl(new Impl());
    if (!LoadApi(&impl->api))
        return nullptr;
    const Api& a = impl->api;
    // What the libraries say on the way (no bus, a bus going away) is not
    // the launcher user's business.
    a.log_set_default_handler(SilentLog, nullptr);

    // Once per process: registering the same type name again would fail.
    if (g_nodeType == 0) {
        GTypeInfo info;
        // Zeroed so that the fields not set below mean "none" to GObject.
        std::memset(&info, 0, sizeof info);
        info.class_size = sizeof(AtkObjectClass);
        info.class_init = NodeClassInit;
        info.instance_size = sizeof(NodeObject);
        g_nodeType = a.type_register_static(a.atk_object_get_type(), "BrinoAccessible", &info,
                                            static_cast<GTypeFlags>(0));
        GInterfaceInfo component = {ComponentInit, nullptr, nullptr};
        GInterfaceInfo action = {ActionInit, nullptr, nullptr};
        // Interfaces have to be added before the class is first used, so this comes ahead of any
        // object_new of the type.
        a.type_add_interface_static(g_nodeType, a.atk_component_get_type(), &component);
        a.type_add_interface_static(g_nodeType, a.atk_action_get_type(), &action);
        GTypeInfo windowInfo;
        std::memset(&windowInfo, 0, sizeof windowInfo);
        windowInfo.class_size = sizeof(AtkObjectClass);
        windowInfo.instance_size = sizeof(NodeObject);
        g_windowType = a.type_register_static(g_nodeType, "BrinoAccessibleWindow", &windowInfo,
                                              static_cast<GTypeFlags>(0));
        GInterfaceInfo window = {WindowInit, nullptr, nullptr};
        a.type_add_interface_static(g_windowType, a.atk_window_get_type(), &window);
        AtkUtilClass* util = static_cast<AtkUtilClass*>(a.type_class_ref(a.atk_util_get_type()));
        // These are process-wide entries in ATK's utility class, through which the bridge finds
        // the root object and subscribes to events; hence they are in place before bridge_init.
        util->get_root = GetRoot;
        util->get_toolkit_name = ToolkitName;
        util->get_toolkit_version = ToolkitVersion;
        util->add_global_event_listener = AddGlobalListener;
        util->remove_global_event_listener = RemoveGlobalListener;
    }
    impl->appName = appName;
    impl->place = std::move(place);
    impl->wake = std::move(wake);
    // Set before bridge_init, which may already ask for the root or add listeners; both get
    // nothing while this is null.
    g_impl = impl.get();
    impl->app.role = ATK_ROLE_APPLICATION;
    impl->app.name = appName;
    impl->app.obj = static_cast<AtkObject*>(a.object_new(g_nodeType, nullptr));
    reinterpret_cast<NodeObject*>(impl->app.obj)->node = &impl->app;

    // A non-zero result is failure: the root is detached and released and g_impl cleared, so that
    // a later Start can try again.
    if (a.bridge_init(nullptr, nullptr) != 0) {
        reinterpret_cast<NodeObject*>(impl->app.obj)->node = nullptr;
        a.object_unref(impl->app.obj);
        g_impl = nullptr;
        return nullptr;
    }
    impl->bBridgeUp = true;
    a.main_context_set_poll_func(nullptr, RecordingPoll);
    // Non-blocking at both ends: Watch can drain it to empty, and Pump cannot hang on a full pipe,
    // for instance when no thread was started to read it.
    if (::pipe2(impl->pipeFds, O_CLOEXEC | O_NONBLOCK) == 0) {
        Impl* raw = impl.get();
        try {
            impl->thread = std::thread([raw] { raw->Watch(); });
        } catch (...) {
            // No thread: the bridge still answers whenever the launcher wakes.
        }
    }
    std::unique_ptr<AtkBridge> bridge(new AtkBridge());
    bridge->m_impl = impl.release();
    // Serves what start-up has queued and gives the watching thread its first descriptors; until
    // then it waits on the pipe alone.
    bridge->Pump();
    return bridge;
}

AtkBridge::~AtkBridge() {
    Impl* impl = m_impl;
    if (impl->thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            // Set under the mutex and followed by a byte, since the thread may be sitting in a
            // poll without a timeout.
            impl->bStop = true;
        }
        ssize_t n = ::write(impl->pipeFds[1], "x", 1);
        (void)n;
        impl->thread.join();
    }
    // After the join, because the thread polls the read end until it stops.
    for (int fd : impl->pipeFds)
        if (fd >= 0)
            ::close(fd);
    // Done while the bridge is still up and g_impl still set, so that the removals are announced
    // and callbacks they cause find their state.
    while (!impl->frames.empty()) {
        Node* f = impl->frames.back();
        impl->frames.pop_back();
        impl->DropNode(f);
    }
    if (impl->bBridgeUp) {
        // A null function gives GLib its own poll back.
        impl->api.main_context_set_poll_func(nullptr, nullptr);
        impl->api.bridge_cleanup();
    }
    reinterpret_cast<NodeObject*>(impl->app.obj)->node = nullptr;
    impl->api.object_unref(impl->app.obj);
    g_impl = nullptr;
    delete impl;
}

void AtkBridge::Pump() {
    Impl* impl = m_impl;
    // Bounded: a flood of requests cannot keep the launcher from its frames.
    for (int i = 0; i < 64 && impl->api.main_context_iteration(nullptr, FALSE); ++i) {
    }
    // Messages the bus library has already read leave nothing on the
    // descriptors to wake the wait: the next turn comes at once instead.
    if (impl->api.main_context_pending(nullptr) && impl->wake)
        impl->wake();
    if (impl->pipeFds[1] >= 0) {
        {
            // The list is stored before the byte is written: whichever wait the byte ends, the
            // thread then copies this list or a newer one.
            std::lock_guard<std::mutex> lock(impl->mutex);
            impl->watch = impl->polled;
            impl->bArmed = true;
        }
        ssize_t n = ::write(impl->pipeFds[1], "x", 1);
        (void)n;
    }
}

// Brings a window's frame in line with the given title and buttons, reusing existing objects by
// position so that references held by a reader stay meaningful. An empty title with no buttons
// removes the frame.
void AtkBridge::Publish(int window, const std::string& title, const std::vector<Button>& buttons) {
    Impl* impl = m_impl;
    Node* frame = impl->Frame(window);
    if (title.empty() && buttons.empty()) {
        if (frame != nullptr) {
            impl->frames.erase(std::find(impl->frames.begin(), impl->frames.end(), frame));
            impl->DropNode(frame);
        }
        return;
    }
    const Api& a = impl->api;
    bool bNew = frame == nullptr;
    if (bNew) {
        frame = impl->NewNode(ATK_ROLE_FRAME, title, window, &impl->app, true);
        impl->frames.push_back(frame);
    } else if (frame->name != title) {
        frame->name = title;
        a.object_notify(reinterpret_cast<GObject*>(frame->obj), "accessible-name");
    }
    // Surplus buttons leave from the end: going from three to two drops the third, and the first
    // two are renamed below if their names differ.
    while (frame->children.size() > buttons.size())
        impl->DropNode(frame->children.back());
    for (size_t i = 0; i < buttons.size(); ++i) {
        Node* b;
        if (i < frame->children.size()) {
            b = frame->children[i];
            if (b->name != buttons[i].name) {
                b->name = buttons[i].name;
                a.object_notify(reinterpret_cast<GObject*>(b->obj), "accessible-name");
            }
        } else {
            b = impl->NewNode(ATK_ROLE_PUSH_BUTTON, buttons[i].name, window, frame, false);
        }
        // Updated without a signal: GetExtents computes positions when asked.
        b->rcBounds = buttons[i].rcBounds;
    }
    // Sent once the buttons are attached, so that a reader reacting to the new window finds its
    // content.
    if (bNew) {
        a.signal_emit_by_name(frame->obj, "create");
        a.signal_emit_by_name(frame->obj, "activate");
    }
}

void AtkBridge::Focus(int window, int button) {
    Impl* impl = m_impl;
    Node* frame = impl->Frame(window);
    if (frame == nullptr)
        return;
    // An index out of range, such as -1, means no button: the old focus is cleared and none is
    // set.
    Node* target = button >= 0 && button < static_cast<int>(frame->children.size())
                       ? frame->children[button]
                       : nullptr;
    for (Node* b : frame->children) {
        // The old button loses focus before the new one gains it, so two are never focused at
        // once. Repeating a call with the same index sends nothing.
        if (b->bFocused && b != target) {
            b->bFocused = false;
            impl->api.object_notify_state_change(b->obj, ATK_STATE_FOCUSED, FALSE);
        }
    }
    if (target != nullptr && !target->bFocused) {
        target->bFocused = true;
        impl->api.object_notify_state_change(target->obj, ATK_STATE_FOCUSED, TRUE);
        impl->api.focus_tracker_notify(target->obj);
    }
}

void AtkBridge::Announce(int window, const std::string& text) {
    Impl* impl = m_impl;
    Node* frame = impl->Frame(window);
    // A window without a published frame still gets its text spoken, through the application
    // object.
    AtkObject* obj = frame != nullptr ? frame->obj : impl->app.obj;
    // Older ATK libraries do not define this signal; there the text is dropped.
    if (impl->api.signal_lookup("announcement", impl->api.atk_object_get_type()) != 0)
        impl->api.signal_emit_by_name(obj, "announcement", text.c_str());
}

void AtkBridge::BeginAlert(const std::string& caption, const std::string& text) {
    Impl* impl = m_impl;
    // At most one alert exists: a second call replaces the first.
    EndAlert();
    impl->alert = impl->NewNode(ATK_ROLE_ALERT, caption, 0, &impl->app, true);
    impl->frames.push_back(impl->alert);
    // The message is a label below the alert, added before the signals so that a reader told of
    // the new window can already find its text.
    impl->NewNode(ATK_ROLE_LABEL, text, 0, impl->alert, false);
    impl->api.signal_emit_by_name(impl->alert->obj, "create");
    impl->api.signal_emit_by_name(impl->alert->obj, "activate");
}

void AtkBridge::EndAlert() {
    Impl* impl = m_impl;
    if (impl->alert == nullptr)
        return;
    // The find cannot fail: a non-null alert is in frames from BeginAlert until here, and Publish
    // cannot remove it because Frame skips it.
    impl->frames.erase(std::find(impl->frames.begin(), impl->frames.end(), impl->alert));
    impl->DropNode(impl->alert);
    impl->alert = nullptr;
}

std::vector<AtkBridge::Press> AtkBridge::TakePresses() {
    std::vector<Press> out;
    // Swapping with an empty vector empties the queue, so each press is handed out once, in the
    // order of arrival.
    out.swap(m_impl->presses);
    return out;
}
