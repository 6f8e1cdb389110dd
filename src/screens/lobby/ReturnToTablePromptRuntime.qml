import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The return prompt that the lobby builds when its design has none: the screen dims and takes every
// tap, and a board offers the saved table. Its texts are English.
GroupNode {
    name: "PNL_ReturnToTablePrompt_Runtime"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true
    active: false

    PictureItem { color: Theme.dim }

    Panel {
        name: "Board"
        sizeDelta: Qt.point(960, 860)

        Label {
            name: "TXT_ReturnToTablePrompt_Runtime"
            text: ""
            family: Theme.latinFont
            pixelSize: Theme.bodyText
            color: Theme.textLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 200)
            sizeDelta: Qt.point(860, 330)
        }
        GoldButton {
            name: "BTN_ReturnToSavedTable_Runtime"
            text: "RETURN"
            family: Theme.latinFont
            anchoredPosition: Qt.point(0, -60)
            sizeDelta: Qt.point(640, Theme.buttonHeight)
        }
        GoldButton {
            name: "BTN_LeaveSavedTable_Runtime"
            text: "LEAVE"
            quiet: true
            family: Theme.latinFont
            anchoredPosition: Qt.point(0, -240)
            sizeDelta: Qt.point(640, Theme.buttonHeight)
        }
    }
}
