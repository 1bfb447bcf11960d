/*
 * Each dialog call logs its text or request, then answers from the front of its queue. When that
 * queue is empty it falls back to No, a closed offer or an empty path.
 */
#include "FakeDialogs.h"

namespace vorvel::test {

namespace {

// Pops and returns the front, or otherwise when empty, so an unanswered dialog gets a fixed
// default.
template <typename T>
T takeFront(std::deque<T>& queue, T otherwise)
{
    if (queue.empty())
        return otherwise;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

bool FakeDialogs::question(const QString& text)
{
    questions.append(text);
    return takeFront(answers, false);
}

bool FakeDialogs::offerAction(const QString& text, const QString& action)
{
    messages.append(text);
    offers.append(action);
    return takeFront(offerAnswers, false);
}

QString FakeDialogs::openFile(const QString& title, const QList<platform::FileFilter>& filters, const QString& startFolder)
{
    fileRequests.append({title, filters, startFolder});
    return takeFront(fileAnswers, QString());
}

QString FakeDialogs::browseFolder(const QString& title, const QString& startFolder)
{
    // A folder request reuses FileRequest with an empty filter list.
    folderRequests.append({title, {}, startFolder});
    return takeFront(folderAnswers, QString());
}

}  // namespace vorvel::test
