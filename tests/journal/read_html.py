"""Reads a report the way a browser's parser does. Prints each paragraph as P:<text> and
each table row as R:<cells>, tab separated, a line break in a cell as " | ". Exits 1 on a
tag the report does not write, so markup a value smuggled in shows."""
import sys
from html.parser import HTMLParser

ALLOWED = {"html", "head", "meta", "title", "body", "h1", "p", "table", "tr", "th", "td", "br"}


class Report(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines, self.cells, self.text, self.bad = [], None, None, []

    def handle_starttag(self, tag, attrs):
        if tag not in ALLOWED:
            self.bad.append(tag)
        if tag == "tr":
            self.cells = []
        elif tag in ("td", "th", "p"):
            self.text = ""
        elif tag == "br" and self.text is not None:
            self.text += " | "

    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self.cells.append(self.text)
            self.text = None
        elif tag == "p":
            self.lines.append("P:" + self.text)
            self.text = None
        elif tag == "tr":
            self.lines.append("R:" + "\t".join(self.cells))

    def handle_data(self, data):
        if self.text is not None:
            self.text += data


report = Report()
with open(sys.argv[1], encoding="utf-8") as f:
    report.feed(f.read())
print("\n".join(report.lines))
sys.exit(1 if report.bad else 0)
