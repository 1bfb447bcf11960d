#include "WordSession.h"

#include "core/worker/OfficeWatchdog.h"

#include <exception>
#include <optional>

namespace vorvel {

namespace {

// What the engine gave back, seen as "did it work".
bool worked(bool value) { return value; }
bool worked(platform::DocumentRef value) { return !value.isEmpty(); }
bool worked(const std::optional<bool>& value) { return value.has_value(); }
bool worked(const std::optional<QString>& value) { return value.has_value(); }

bool valueOf(const std::optional<bool>& value) { return *value; }
QString valueOf(const std::optional<QString>& value) { return *value; }
platform::DocumentRef valueOf(platform::DocumentRef value) { return value; }

}  // namespace

WordSession::WordSession(platform::DocumentEngine& engine)
    : m_engine(engine)
{
}

// Runs one engine call; a false or empty answer becomes the failure `reason`
// with the engine's words as detail. The engine promises not to throw; this
// keeps that promise for it should a back end break it.
template <typename Value, typename Call>
Result<Value> WordSession::run(const QString& reason, Call call)
{
    if (!m_connected)
        return failed(QStringLiteral("办公软件还没有连接"), {}, Failure::Kind::OfficeDown);
    // Timed on the office thread, so a call that hangs ends the office.
    const OfficeCall timed;
    try {
        const auto answer = call();
        if (!worked(answer))
            return failed(reason, m_engine.lastError());
        if constexpr (std::is_void_v<Value>)
            return {};
        else
            return valueOf(answer);
    } catch (const std::exception& e) {
        return failed(reason, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return failed(reason, QStringLiteral("文字处理程序出现未知错误"));
    }
}

Result<> WordSession::needDocument(platform::DocumentRef document) const
{
    if (document.isEmpty())
        return failed(QStringLiteral("没有打开的文档"));
    return {};
}

Result<> WordSession::connect()
{
    m_connected = true;
    Result<> connected = run<void>(QStringLiteral("无法启动办公软件"), [&] { return m_engine.connect(); });
    if (!connected) {
        m_connected = false;
        connected.error().kind = Failure::Kind::OfficeDown;
    }
    return connected;
}

Result<platform::DocumentRef> WordSession::openDocument(const QString& path)
{
    return run<platform::DocumentRef>(QStringLiteral("无法打开模板副本"), [&] { return m_engine.openDocument(path); });
}

Result<> WordSession::activateDocument(platform::DocumentRef document)
{
    if (Result<> open = needDocument(document); !open)
        return open;
    return run<void>(QStringLiteral("无法打开模板副本"), [&] { return m_engine.activateDocument(document); });
}

Result<bool> WordSession::replaceText(platform::DocumentRef document, const QString& findText, const QString& replacement)
{
    if (Result<> open = needDocument(document); !open)
        return failed(open.error());
    return run<bool>(QStringLiteral("无法填写证书内容"), [&] { return m_engine.replaceText(document, findText, replacement); });
}

Result<QString> WordSession::readText(platform::DocumentRef document)
{
    if (Result<> open = needDocument(document); !open)
        return failed(open.error());
    return run<QString>(QStringLiteral("无法读取模板内容"), [&] { return m_engine.readText(document); });
}

QStringList WordSession::documentFontNames(platform::DocumentRef document)
{
    if (!m_connected || document.isEmpty())
        return {};
    try {
        return m_engine.documentFontNames(document);
    } catch (...) {
        return {};
    }
}

Result<> WordSession::saveActiveDocument()
{
    return run<void>(QStringLiteral("无法保存模板副本"), [&] { return m_engine.saveActiveDocument(); });
}

Result<> WordSession::exportPdf(const QString& pdfPath)
{
    return run<void>(QStringLiteral("无法生成打印内容"), [&] { return m_engine.exportPdf(pdfPath); });
}

Result<> WordSession::closeDocument(platform::DocumentRef document)
{
    if (Result<> open = needDocument(document); !open)
        return open;
    return run<void>(QStringLiteral("无法关闭文档"), [&] { return m_engine.closeDocument(document); });
}

Result<> WordSession::addPictureShape(const platform::PictureShape& shape)
{
    return run<void>(QStringLiteral("无法添加照片"), [&] { return m_engine.addPictureShape(shape); });
}

Result<> WordSession::renderFirstPage(const QString& pngPath, int widthPixels)
{
    return run<void>(QStringLiteral("无法生成预览图"), [&] { return m_engine.renderFirstPage(pngPath, widthPixels); });
}

void WordSession::release() { m_connected = false; }

}  // namespace vorvel
