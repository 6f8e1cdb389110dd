import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The middle of the felt where the trick is played: one slot per side, each showing its card on the
// child "CardDisplay". It lies under the seats, the hand and every button, and a card dropped on it
// is played.
Node {
    name: "TablePlayArea"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    component PlaySlot: Node {
        sizeDelta: Qt.point(150, 213)
        PictureItem {
            color: Theme.withAlpha(Theme.ivory, 0.06)
            radius: 16
            outlineColor: Theme.withAlpha(Theme.goldLight, 0.35)
            outlineWidth: 3
        }
        Node {
            name: "CardDisplay"
            active: false
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(0, 0)
            PictureItem { color: "transparent" }
        }
    }

    Node {
        name: "UI_PlayAreaPanel"
        anchoredPosition: Qt.point(0, 120)
        sizeDelta: Qt.point(460, 660)
        PictureItem {
            color: Theme.withAlpha(Theme.feltDark, 0.35)
            radius: 200
            outlineColor: Theme.withAlpha(Theme.goldLight, 0.22)
            outlineWidth: 3
        }
        PlaySlot { name: "UI_PlayCard_Top"; anchoredPosition: Qt.point(0, 185) }
        PlaySlot { name: "UI_PlayCard_Left"; anchoredPosition: Qt.point(-148, 0) }
        PlaySlot { name: "UI_PlayCard_Right"; anchoredPosition: Qt.point(148, 0) }
        PlaySlot { name: "UI_PlayCard_Bottom"; anchoredPosition: Qt.point(0, -185) }
    }
}
