import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The game so far: each seat's name and game score, in the order the seats sit round the table from
// the local player. Empty before the first deal.
Node {
    name: "Results"
    anchoredPosition: Qt.point(350, 596)
    sizeDelta: Qt.point(360, 536)
    PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.85); radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.7); outlineWidth: 2 }

    Label {
        text: "النتائج"
        pixelSize: Theme.secondaryText
        bold: true
        color: Theme.goldLight
        horizontalAlignment: Text.AlignHCenter
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -4)
        sizeDelta: Qt.point(-20, 64)
    }

    component ResultRow: Node {
        id: row
        property string view: "Bottom"
        property int order: 0
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -62 - order * 118)
        sizeDelta: Qt.point(-16, 114)
        PictureItem { color: Theme.withAlpha(Theme.walnut, 0.6); radius: 18 }
        // Up to three lines of a long name.
        Node {
            name: "TXT_Results_" + row.view + "_Name"
            anchorMin: Qt.point(0.28, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-12, 0)
            anchoredPosition: Qt.point(-6, 0)
            Text {
                textFormat: Text.PlainText
                color: Theme.textLight
                font.family: Theme.arabicFont
                font.pixelSize: Theme.smallestText
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                lineHeight: 0.78
            }
        }
        Label {
            name: "TXT_Results_" + row.view + "_Score"
            pixelSize: 36
            bold: true
            family: Theme.latinFont
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(0.28, 1)
            sizeDelta: Qt.point(0, 0)
        }
    }

    ResultRow { view: "Bottom"; order: 0 }
    ResultRow { view: "Left"; order: 1 }
    ResultRow { view: "Top"; order: 2 }
    ResultRow { view: "Right"; order: 3 }
}
