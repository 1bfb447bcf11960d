// The program's window on a real X display (Xvfb): a window manager's close
// button — the message WM_DELETE_WINDOW — ends the program the first time,
// also right after the first start's message box.
//
// The close is sent as a window manager sends it: from a connection that
// stays open. A client that sends the message and hangs up at once loses it
// now and then (the X server drops the last request of a client that has
// gone), which looks like a window that ignores its first close.
#include "support/TempProgramFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// What a window manager does with the program's windows, on a connection
// of its own.
class WindowManager {
public:
    WindowManager()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~WindowManager() { xcb_disconnect(m_connection); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }

    // The process's top-level windows that are on the screen now.
    std::vector<xcb_window_t> shownWindows(qint64 pid)
    {
        std::vector<xcb_window_t> shown;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        auto tree = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr));
        if (!tree)
            return shown;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto attributes = reply(
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && cardinal(children[i], "_NET_WM_PID") == pid)
                shown.push_back(children[i]);
        }
        return shown;
    }

    // A dialog names the window it belongs to.
    bool isDialog(xcb_window_t window) { return cardinal(window, "WM_TRANSIENT_FOR").has_value(); }

    // The close button of the window's frame, and the round trip that
    // makes sure the server has passed it on.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    template <typename T>
    static std::unique_ptr<T, decltype(&std::free)> reply(T* answer)
    {
        return {answer, &std::free};
    }

    xcb_atom_t atom(const char* name)
    {
        auto answer = reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
        return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A one-number property (a process id, a window).
    std::optional<quint32> cardinal(xcb_window_t window, const char* name)
    {
        auto property = reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
        if (!property || xcb_get_property_value_length(property.get()) < 4)
            return std::nullopt;
        return *static_cast<const quint32*>(xcb_get_property_value(property.get()));
    }

    xcb_connection_t* m_connection;
};

// Looks again every 50 ms until `done`, for 20 s at most: a limit for a
// program that is stuck, far above what the step takes.
template <typename Condition>
bool eventually(Condition done)
{
    for (int i = 0; i < 400; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

}  // namespace

TEST(WindowCloseTest, AWindowManagersCloseEndsTheProgramTheFirstTime)
{
    WindowManager manager;
    ASSERT_TRUE(manager.connected()) << "needs a display: run under xvfb-run";
    // Eight first starts in a row, as the close once failed about every
    // other time.
    for (int attempt = 1; attempt <= 8; ++attempt) {
        SCOPED_TRACE(attempt);
        vorvel::test::TempProgramFolder folder;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VORVEL_PROGRAM), {QStringLiteral("--program-folder"), folder.path()});
        ASSERT_TRUE(program.waitForStarted());
        const qint64 pid = program.processId();

        // A first start says where to choose a template: the window and the box.
        std::vector<xcb_window_t> windows;
        ASSERT_TRUE(eventually([&] { return (windows = manager.shownWindows(pid)).size() == 2; }));
        const xcb_window_t box = manager.isDialog(windows[0]) ? windows[0] : windows[1];
        const xcb_window_t window = box == windows[0] ? windows[1] : windows[0];
        ASSERT_TRUE(manager.isDialog(box));
        ASSERT_FALSE(manager.isDialog(window));
        manager.close(box);
        ASSERT_TRUE(eventually([&] { return manager.shownWindows(pid).size() == 1; })) << "the box closes";

        manager.close(window);
        const bool ended = program.waitForFinished(20000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << "the first close ends the program";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}
