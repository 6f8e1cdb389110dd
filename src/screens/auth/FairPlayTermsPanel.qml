import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The fair-play terms over the registration form once the account exists: the screen dims and takes
// every tap, the terms scroll inside a framed card, and one button confirms them. The screen writes
// the terms into "FairPlayTermsBody".
GroupNode {
    name: "PNL_FairPlayTermsAfterRegister"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    raycastTarget: true

    PictureItem { color: Theme.dim }

    Panel {
        name: "FairPlayTermsCard"
        anchorMin: Qt.point(0.04, 0.06)
        anchorMax: Qt.point(0.96, 0.94)
        sizeDelta: Qt.point(0, 0)

        Label {
            name: "FairPlayTermsTitle"
            text: "شروط اللعب النزيه وسياسة الحسابات"
            pixelSize: Theme.headingText
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(0, 150)
        }

        ScrollNode {
            name: "FairPlayTermsScroll"
            raycastTarget: true
            content: content
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 200)
            sizeDelta: Qt.point(0, -370)
            PictureItem { color: Theme.withAlpha(Theme.ivory, 0.05); radius: 24; outlineColor: Theme.withAlpha(Theme.gold, 0.5); outlineWidth: 2 }

            Node {
                id: content
                name: "Content"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                sizeDelta: Qt.point(0, terms.contentHeight + 60)

                Node {
                    name: "FairPlayTermsBody"
                    anchorMin: Qt.point(0, 0)
                    anchorMax: Qt.point(1, 1)
                    sizeDelta: Qt.point(-56, -60)
                    Text {
                        id: terms
                        textFormat: Text.PlainText
                        color: Theme.textLight
                        font.family: Theme.arabicFont
                        font.pixelSize: Theme.secondaryText + 4
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignTop
                        wrapMode: Text.WordWrap
                        lineHeight: 1.15
                    }
                }
            }
        }

        GoldButton {
            name: "FairPlayTermsOkButton"
            text: "OK"
            family: Theme.latinFont
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 20)
            sizeDelta: Qt.point(520, 150)
            pixelSize: 48
        }
    }
}
