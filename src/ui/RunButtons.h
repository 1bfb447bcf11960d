#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QPushButton;
class QWidget;

namespace vorvel {

class Application;
class RosterView;

// 预览指定, 打印指定 and 导出PDF... take what the grid shows: the records of the
// range boxes, or, while several rows are selected, exactly those rows. Then
// the two buttons say so ("打印选中 3 条") and the range boxes are greyed, so
// that what is printed is what the operator sees highlighted, and a second
// press prints the same records again instead of walking on.
class RunButtons : public QObject {
    Q_OBJECT

public:
    struct Controls {
        RosterView* grid;
        QPushButton* preview;
        QPushButton* print;
        QPushButton* exportPdf;
        QList<QWidget*> rangeBoxes;
    };

    RunButtons(Application& app, Controls controls, QObject* parent);

private:
    // The button runs the selected rows when there are several, else the range.
    void runOnPress(QPushButton* button, std::function<void(const QList<int>&)> rowsRun, std::function<void()> rangeRun);
    // The selected records when there are several; none: the range boxes.
    QList<int> chosenRows() const;
    // Captions and boxes after the selection changed.
    void update();

    Controls m_;
};

}  // namespace vorvel
