#pragma once
// The tour's progress: one line per new state of the screen (with a screenshot of it, numbered in
// the order seen), a line per deal and per notable move, and the faults the screens showed.

#include "tour/ScreenView.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>

namespace Velkaro::Testing
{

class ScreenDriver;

class TourLog
{
public:
    using Sink = std::function<void(const QString& line)>;

    // Screenshots go to the folder when one is given (its earlier ones removed); every line goes to the
    // sink too.
    TourLog(ScreenDriver& screen, QString shotsFolder, Sink sink = {});

    void Line(const QString& text);
    // Something the screen did that a player should never see; the tour fails on any.
    void Fault(const QString& text);

    // Notes the state the screen shows now: the first time one is seen, a numbered line and screenshot.
    void Note(const QString& state, const QString& detail = {});
    bool Seen(const QString& state) const { return _seen.contains(state); }
    const QString& Current() const { return _current; }

    const QStringList& Lines() const { return _lines; }
    const QStringList& Faults() const { return _faults; }
    const QStringList& Shots() const { return _shots; }

private:
    ScreenDriver& _screen;
    QString _folder;
    Sink _sink;
    QStringList _lines;
    QStringList _faults;
    QStringList _shots;
    std::set<QString> _seen;
    QString _current;
};

// The state a screen shows, by the name the tour gives it ("lobby", "bidding", "trick", ...), and a
// few words on what it shows.
struct ScreenState
{
    QString name;
    QString detail;
};
ScreenState ReadScreenState(const ScreenView& view);

} // namespace Velkaro::Testing
