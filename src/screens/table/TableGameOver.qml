import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The end of the game: who won, the prize of a local winner, and the four seats ranked by score, over
// a winner's or a loser's ground. It dims and blocks the table until the way back to the lobby.
GroupNode {
    name: "UI_GameOverPanel"
    active: false
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true
    PictureItem { color: Theme.dim }

    Node {
        name: "UI_GameOverBackgroundwin"
        active: false
        sizeDelta: Qt.point(940, 1160)
        PictureItem {
            color: Theme.goldDark
            gradientTo: Theme.walnutDeep
            radius: Theme.panelRadius
            outlineColor: Theme.goldPale
            outlineWidth: 6
        }
        Node {
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            pivot: Qt.point(0.5, 0.5)
            anchoredPosition: Qt.point(0, -10)
            sizeDelta: Qt.point(170, 170)
            PictureItem { source: Theme.coin; preserveAspect: true }
        }
    }
    Node {
        name: "UI_GameOverBackgroundloser"
        active: false
        sizeDelta: Qt.point(940, 1160)
        PictureItem {
            color: Theme.walnut
            gradientTo: Theme.walnutDeep
            radius: Theme.panelRadius
            outlineColor: Theme.gold
            outlineWidth: 4
        }
    }

    Label {
        name: "UI_GameOverWinnerNameText"
        pixelSize: Theme.headingText
        bold: true
        color: Theme.goldPale
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, 370)
        sizeDelta: Qt.point(840, 240)
    }
    Label {
        name: "UI_GameOverPrizeText"
        pixelSize: 64
        bold: true
        family: Theme.latinFont
        color: Theme.turn
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, 200)
        sizeDelta: Qt.point(840, 100)
    }

    component RankRow: Node {
        id: row
        property int place: 1
        anchoredPosition: Qt.point(0, 60 - (place - 1) * 150)
        sizeDelta: Qt.point(840, 132)
        PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.8); radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.6); outlineWidth: 2 }
        Label {
            text: row.place
            pixelSize: Theme.bodyText
            bold: true
            family: Theme.latinFont
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(1, 0)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(1, 0.5)
            sizeDelta: Qt.point(90, 0)
        }
        Label {
            name: "UI_GameOverName_" + row.place
            pixelSize: Theme.bodyText
            color: Theme.textLight
            horizontalAlignment: Text.AlignRight
            anchorMin: Qt.point(0.24, 0)
            anchorMax: Qt.point(1, 1)
            anchoredPosition: Qt.point(-50, 0)
            sizeDelta: Qt.point(-100, 0)
        }
        Label {
            name: "UI_GameOverScore_" + row.place
            pixelSize: Theme.bodyText
            bold: true
            family: Theme.latinFont
            color: Theme.ivory
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(0.24, 1)
            sizeDelta: Qt.point(0, 0)
        }
    }

    RankRow { place: 1 }
    RankRow { place: 2 }
    RankRow { place: 3 }
    RankRow { place: 4 }

    Label {
        text: "العودة إلى الردهة بعد لحظات…"
        pixelSize: Theme.secondaryText
        color: Theme.textMuted
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, -510)
        sizeDelta: Qt.point(840, 70)
    }
}
