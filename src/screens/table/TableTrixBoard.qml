import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The Trix layout board over the play area: one row a suit, each opened by its Jack in the middle and
// growing up to the Ace and down to the 2; a card shows the top 55 % of the one above it.
Node {
    name: "TableTrixBoard"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    component SuitRow: Node {
        sizeDelta: Qt.point(92, 130)
        // Where the Jack goes.
        PictureItem { color: Theme.withAlpha(Theme.ivory, 0.05); radius: 12; outlineColor: Theme.withAlpha(Theme.goldLight, 0.35); outlineWidth: 2 }
    }

    Node {
        name: "Panel_TrixPlaySlots"
        active: false
        anchoredPosition: Qt.point(0, -40)
        sizeDelta: Qt.point(440, 960)
        PictureItem { color: Theme.withAlpha(Theme.feltDark, 0.92); radius: 40; outlineColor: Theme.withAlpha(Theme.goldLight, 0.25); outlineWidth: 3 }
        SuitRow { name: "TrixHeartsRow"; anchoredPosition: Qt.point(-150, 203) }
        SuitRow { name: "TrixDiamondsRow"; anchoredPosition: Qt.point(-50, 203) }
        SuitRow { name: "TrixClubsRow"; anchoredPosition: Qt.point(50, 203) }
        SuitRow { name: "TrixSpadesRow"; anchoredPosition: Qt.point(150, 203) }
    }
}
