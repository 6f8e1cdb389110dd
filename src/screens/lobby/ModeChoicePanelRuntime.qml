import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The free mode choice that the lobby builds when its design has none: the whole screen dims and takes
// every tap, and a board in the middle offers the family's two modes and a way back.
GroupNode {
    name: "UI_GameModeChoicePanel_Runtime"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true

    PictureItem { color: Theme.dim }

    Node {
        name: "Board"
        raycastTarget: true
        sizeDelta: Qt.point(960, 940)
        PictureItem {
            color: Theme.walnut
            gradientTo: Theme.walnutDark
            radius: Theme.panelRadius
            outlineColor: Theme.gold
            outlineWidth: 6
            shadow: Theme.panelShadow
        }

        Label {
            name: "Title"
            text: ""
            pixelSize: Theme.headingText
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 330)
            sizeDelta: Qt.point(840, 110)
        }
        Label {
            name: "Subtitle"
            text: "لا تلتقي إلا بلاعبين اختاروا مثلك."
            pixelSize: Theme.secondaryText
            color: Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 230)
            sizeDelta: Qt.point(840, 90)
        }
        GoldButton {
            name: "UpperModeButton"
            anchoredPosition: Qt.point(0, 70)
            sizeDelta: Qt.point(760, Theme.buttonHeight)
        }
        GoldButton {
            name: "LowerModeButton"
            anchoredPosition: Qt.point(0, -100)
            sizeDelta: Qt.point(760, Theme.buttonHeight)
        }
        GoldButton {
            name: "Cancel"
            text: "إلغاء"
            quiet: true
            anchoredPosition: Qt.point(0, -280)
            sizeDelta: Qt.point(440, Theme.buttonHeight)
        }
    }
}
