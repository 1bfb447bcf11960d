/*
 * Wraps each DocumentEngine call in run(). run() refuses when not connected, times the call for
 * the office thread's watchdog, and turns an engine failure or exception into a Failure. The
 * Failure carries the operator's reason and the engine's own text as detail. connect() is the only
 * place that sets the connected flag, and release() only clears it. Document operations first
 * reject an empty DocumentRef through needDocument().
 */
#include "WordSession.h"

#include "core/worker/OfficeWatchdog.h"

#include <exception>

namespace vorvel {

WordSession::WordSession(platform::DocumentEngine& engine)
    : m_engine(engine)
{
}

// Runs one engine call; its failure becomes the failure `reason`, with the
// engine's words as detail and the engine's kind. The engine promises not to
// throw; this keeps that promise for it should a back end break it, a throw
// then being of kind `thrown`.
template <typename Value, typename Call>
Result<Value> WordSession::run(const QString& reason, Call call, Failure::Kind thrown)
{
    // No engine call is made at all before a successful connect(), or after release().
    if (!m_connected)
        return failed(QStringLiteral("办公软件还没有连接"), {}, Failure::Kind::OfficeDown);
    // Timed on the office thread, so a call that hangs ends the office.
    const OfficeCall timed;
    try {
        Result<Value> answer = call();
        // The engine's kind is kept, so OfficeDown or OfficeHung from the engine reach the caller
        // unchanged under this reason.
        if (!answer)
            return failed(reason, answer.error().reason, answer.error().kind);
        return answer;
    } catch (const std::exception& e) {
        // what() is decoded as local 8-bit text, since the exception's message is a plain char
        // string.
        return failed(reason, QString::fromLocal8Bit(e.what()), thrown);
    } catch (...) {
        return failed(reason, QStringLiteral("文字处理程序出现未知错误"), thrown);
    }
}

Result<> WordSession::needDocument(platform::DocumentRef document) const
{
    if (document.isEmpty())
        return failed(QStringLiteral("没有打开的文档"));
    return {};
}

// The flag is set first because run() refuses while it is false. A failed or throwing connect
// clears it again, so later operations keep failing with OfficeDown.
Result<> WordSession::connect()
{
    m_connected = true;
    // A connect that throws has not reached the office either.
    Result<> connected = run<void>(
        QStringLiteral("无法启动办公软件"), [&] { return m_engine.connect(); }, Failure::Kind::OfficeDown);
    if (!connected)
        m_connected = false;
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
    // Re-wrapped with failed(), because the Result<> from needDocument() cannot be returned as a
    // Result<bool> directly.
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

// Bypasses run() and sets no OfficeCall mark of its own. Not connected, an empty document, an
// engine failure or any exception all give an empty list, not a Failure.
QStringList WordSession::documentFontNames(platform::DocumentRef document)
{
    if (!m_connected || document.isEmpty())
        return {};
    try {
        return m_engine.documentFontNames(document).value_or(QStringList());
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

Result<int> WordSession::pageCount()
{
    return run<int>(QStringLiteral("无法计算页数"), [&] { return m_engine.pageCount(); });
}

Result<QString> WordSession::batchObstacle(const QString& templatePath, const QStringList& findTexts)
{
    return run<QString>(QStringLiteral("无法检查模板"), [&] { return m_engine.batchObstacle(templatePath, findTexts); });
}

Result<> WordSession::drawTogether(const QString& templatePath, const QList<QList<platform::Replacement>>& copies,
                                   const QString& pdfPath)
{
    return run<void>(QStringLiteral("无法生成打印内容"), [&] { return m_engine.drawTogether(templatePath, copies, pdfPath); });
}

Result<> WordSession::addPictureShape(const platform::PictureShape& shape)
{
    return run<void>(QStringLiteral("无法添加照片"), [&] { return m_engine.addPictureShape(shape); });
}

Result<> WordSession::renderFirstPage(const QString& pngPath, int widthPixels)
{
    return run<void>(QStringLiteral("无法生成预览图"), [&] { return m_engine.renderFirstPage(pngPath, widthPixels); });
}

// Only the flag changes; the engine is not called, so the word processor and its documents stay as
// they are.
void WordSession::release() { m_connected = false; }

}  // namespace vorvel
