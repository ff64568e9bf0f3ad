#include "windowmanager.h"

#include <QGuiApplication>

#if defined(Q_OS_LINUX)
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace tobbelwerk {

#if defined(Q_OS_LINUX)
namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The window a property of type WINDOW names, or XCB_NONE.
xcb_window_t windowProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

}  // namespace

bool windowManagerMaximizes()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;

    static constexpr std::array<const char *, 4> names = {
        "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(names[i])), names[i]);
    std::array<xcb_atom_t, names.size()> atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        if (!reply)
            return true;  // the display answers nothing: leave the window to it
        atoms[i] = reply->atom;
    }
    const auto [checkAtom, supportedAtom, maxVertAtom, maxHorzAtom] = atoms;

    // A running window manager names a window of its own on the root window,
    // which names itself in turn; a name left behind by one that has ended
    // points to a window that is gone.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t check = windowProperty(connection, root, checkAtom);
    if (check == XCB_NONE || windowProperty(connection, check, checkAtom) != check)
        return false;

    // It maximizes a window when it supports both maximized states.
    const Reply<xcb_get_property_reply_t> supported(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supportedAtom, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!supported || supported->format != 32)
        return false;
    const auto *first = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const auto *last = first + xcb_get_property_value_length(supported.get()) / 4;
    return std::find(first, last, maxVertAtom) != last && std::find(first, last, maxHorzAtom) != last;
}

#else

// Windows (and every window system but X11) maximizes a window itself.
bool windowManagerMaximizes()
{
    return true;
}

#endif

}  // namespace tobbelwerk
