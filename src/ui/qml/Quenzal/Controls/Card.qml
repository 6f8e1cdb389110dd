import QtQuick
import Quenzal.UI

// A playing card, face or back, at the table's hand size.
Node {
    id: card
    property string suit: "Spades"
    property string rank: "A"
    property bool faceUp: true
    sizeDelta: Qt.point(150, 213)

    PictureItem {
        source: card.faceUp ? Theme.card(card.suit, card.rank) : Theme.cardBack
    }
}
