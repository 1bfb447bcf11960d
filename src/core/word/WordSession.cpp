#include "WordSession.h"

#include <exception>

namespace vorvel {

WordSession::WordSession(platform::DocumentEngine& engine)
    : m_engine(engine)
{
}

bool WordSession::ready()
{
    if (m_connected)
        return true;
    m_lastError = QStringLiteral("文字处理程序还没有连接");
    return false;
}

// Runs one engine call. The engine promises not to throw; this keeps that
// promise for it should a back end break it.
template <typename Result, typename Call>
Result WordSession::run(Result failed, Call call)
{
    try {
        const Result result = call();
        m_lastError = m_engine.lastError();
        return result;
    } catch (const std::exception& e) {
        m_lastError = QString::fromLocal8Bit(e.what());
    } catch (...) {
        m_lastError = QStringLiteral("文字处理程序出现未知错误");
    }
    return failed;
}

bool WordSession::connect()
{
    m_connected = run(false, [&] { return m_engine.connect(); });
    return m_connected;
}

platform::DocumentRef WordSession::openDocument(const QString& path)
{
    if (!ready())
        return {};
    return run(platform::DocumentRef(), [&] { return m_engine.openDocument(path); });
}

bool WordSession::activateDocument(platform::DocumentRef document)
{
    if (!ready())
        return false;
    if (document.isEmpty()) {
        m_lastError = QStringLiteral("没有打开的文档");
        return false;
    }
    return run(false, [&] { return m_engine.activateDocument(document); });
}

int WordSession::replaceText(platform::DocumentRef document, const QString& findText, const QString& replacement)
{
    if (!ready())
        return 0;
    if (document.isEmpty()) {
        m_lastError = QStringLiteral("没有打开的文档");
        return 0;
    }
    return run(0, [&] { return m_engine.replaceText(document, findText, replacement) > 0 ? 1 : 0; });
}

bool WordSession::saveActiveDocument()
{
    if (!ready())
        return false;
    return run(false, [&] { return m_engine.saveActiveDocument(); });
}

bool WordSession::printOut()
{
    if (!ready())
        return false;
    return run(false, [&] { return m_engine.printActiveDocument(); });
}

bool WordSession::closeDocument(int index)
{
    if (!ready())
        return false;
    return run(false, [&] { return m_engine.closeDocument(index); });
}

bool WordSession::addPictureShape(const platform::PictureShape& shape)
{
    if (!ready())
        return false;
    return run(false, [&] { return m_engine.addPictureShape(shape); });
}

bool WordSession::renderFirstPage(const QString& pngPath, int widthPixels)
{
    if (!ready())
        return false;
    return run(false, [&] { return m_engine.renderFirstPage(pngPath, widthPixels); });
}

void WordSession::release()
{
    m_connected = false;
    m_lastError.clear();
}

}  // namespace vorvel
