#pragma once
// What a player sees on a device's screen, and nothing more: which scene and panels are shown, which
// buttons are live, the texts, the cards of the hand (their faces, whether they take taps, whether
// they are dimmed) and the cards on the table. The tour and its tests decide every move from this.

#include "engine/core/Runtime.h"

#include <QPointF>
#include <QString>
#include <QStringView>

#include <vector>

namespace Velkaro::Testing
{

// One card of the hand row as the screen shows it.
struct ShownHandCard
{
    Engine::Object* slot = nullptr;
    int cardId = -1;        // the face
    bool takesTaps = false; // the card answers a tap or a drag
    bool dimmed = false;    // darkened: a card the rules refuse now
};

class ScreenView
{
public:
    explicit ScreenView(Engine::Runtime& runtime) : _runtime(runtime) {}

    QString Scene() const;
    // The object of exactly this name that is shown (active, on a visible node); none otherwise.
    Engine::Object* Shown(QStringView name) const;
    bool IsShown(QStringView name) const { return Shown(name) != nullptr; }
    // The text on a shown object (or the first below it); empty when it is not shown.
    QString TextOf(QStringView name) const;
    // The same for the object of that name under a shown panel, where other panels reuse the name.
    QString TextUnder(QStringView panel, QStringView name) const;
    // The shown buttons under a shown object that take taps now, in designed order.
    std::vector<Engine::Object*> LiveButtonsUnder(QStringView panel) const;
    // The hand row, left to right.
    std::vector<ShownHandCard> Hand() const;
    // The cards shown in the middle of the table, for a trick (0 to 4).
    int CardsOnTrick() const;
    // The cards laid on the Trix board.
    int CardsOnTrixBoard() const;

    // Where a pointer meets the object: its centre, or for a card of the overlapping hand row the part
    // of it that the next card leaves uncovered. In window points.
    static QPointF CentreOf(Engine::Object& object);
    static QPointF VisiblePartOf(const ShownHandCard& card);
    // A step of the given design units upwards from the card, in window points.
    static QPointF UpFrom(const ShownHandCard& card, double units);

private:
    Engine::Runtime& _runtime;
};

} // namespace Velkaro::Testing
