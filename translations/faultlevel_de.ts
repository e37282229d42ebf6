<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>advice</name>
    <message>
        <source>With “%1” ticked the source level is still read, so the field must hold a non-zero number.</source>
        <translation>Auch wenn „%1“ angekreuzt ist, wird die Netzkurzschlussleistung gelesen; das Feld muss daher eine Zahl ungleich null enthalten.</translation>
    </message>
    <message>
        <source>with %1 the source level is still read, so the column must hold a non-zero number</source>
        <translation>mit %1 wird die Netzkurzschlussleistung trotzdem gelesen, die Spalte muss daher eine Zahl ungleich null enthalten</translation>
    </message>
    <message>
        <source>This computer&apos;s settings use “%1” as the decimal separator, not “%2”.</source>
        <translation>Die Einstellungen dieses Computers verwenden „%1“ als Dezimaltrennzeichen, nicht „%2“.</translation>
    </message>
    <message>
        <source>numbers here use &apos;%1&apos; as the decimal separator, not &apos;%2&apos;</source>
        <translation>Zahlen verwenden hier &apos;%1&apos; als Dezimaltrennzeichen, nicht &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Only the number goes in the field: the unit is fixed beside it.</source>
        <translation>In das Feld gehört nur die Zahl: die Einheit steht fest daneben.</translation>
    </message>
    <message>
        <source>only the number goes in the column; the unit is fixed (%1)</source>
        <translation>in die Spalte gehört nur die Zahl; die Einheit ist fest (%1)</translation>
    </message>
    <message>
        <source>The field is empty: type a number into it.</source>
        <translation>Das Feld ist leer: geben Sie eine Zahl ein.</translation>
    </message>
    <message>
        <source>write a number in it</source>
        <translation>schreiben Sie eine Zahl hinein</translation>
    </message>
    <message>
        <source>The field holds only blanks: type a number into it.</source>
        <translation>Das Feld enthält nur Leerzeichen: geben Sie eine Zahl ein.</translation>
    </message>
    <message>
        <source>it holds only blanks; write a number in it</source>
        <translation>sie enthält nur Leerzeichen; schreiben Sie eine Zahl hinein</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>The field holds a no-break space, which is not read as a blank: type the number without it.</source>
        <translation>Das Feld enthält ein geschütztes Leerzeichen, das nicht als Leerzeichen gelesen wird: geben Sie die Zahl ohne es ein.</translation>
    </message>
    <message>
        <source>it holds a no-break space, which is not read as a blank; write the number without it</source>
        <translation>sie enthält ein geschütztes Leerzeichen, das nicht als Leerzeichen gelesen wird; schreiben Sie die Zahl ohne es</translation>
    </message>
    <message>
        <source>“%1” is not a number here: type %2 if it groups thousands.</source>
        <translation>„%1“ ist hier keine Zahl: geben Sie %2 ein, wenn es Tausender gruppiert.</translation>
    </message>
    <message>
        <source>“%1” is not a number here: type %2 if it groups thousands; type %3 if it is a decimal number.</source>
        <translation>„%1“ ist hier keine Zahl: geben Sie %2 ein, wenn es Tausender gruppiert; geben Sie %3 ein, wenn es eine Dezimalzahl ist.</translation>
    </message>
    <message>
        <source>write %1 if it groups thousands</source>
        <translation>schreiben Sie %1, wenn es Tausender gruppiert</translation>
    </message>
    <message>
        <source>write %1 if it groups thousands; write %2 if it is a decimal number</source>
        <translation>schreiben Sie %1, wenn es Tausender gruppiert; schreiben Sie %2, wenn es eine Dezimalzahl ist</translation>
    </message>
    <message>
        <source>numbers here use &apos;.&apos; as the decimal separator, not &apos;,&apos;: give --decimal-comma to read them with &apos;,&apos;</source>
        <translation>Zahlen verwenden hier &apos;.&apos; als Dezimaltrennzeichen, nicht &apos;,&apos;: geben Sie --decimal-comma an, um sie mit &apos;,&apos; zu lesen</translation>
    </message>
</context>
<context>
    <name>batch</name>
    <message>
        <source>transformer %1 alone: %2</source>
        <translation>Transformator %1 allein: %2</translation>
    </message>
    <message>
        <source>the column ignore_source is neither 1, 0 nor empty</source>
        <translation>die Spalte ignore_source ist weder 1, 0 noch leer</translation>
    </message>
    <message numerus="yes">
        <source>a row of %n fields where the header has %1</source>
        <translation>
            <numerusform>eine Zeile mit %n Feld, wo die Kopfzeile %1 hat</numerusform>
            <numerusform>eine Zeile mit %n Feldern, wo die Kopfzeile %1 hat</numerusform>
        </translation>
    </message>
    <message>
        <source>the column %1 cannot be used for IEC 60909: %2</source>
        <translation>die Spalte %1 ist für IEC 60909 nicht verwendbar: %2</translation>
    </message>
    <message numerus="yes">
        <source>a row of %n fields where the header has %1: a number written with a comma, such as 3,500 or 12,5, is two fields unless it is quoted; quote it (&quot;12,5&quot;), or put “;” between the columns (a first line sep=; says so) and give --decimal-comma for numbers written with a comma</source>
        <translation>
            <numerusform>eine Zeile mit %n Feld, wo die Kopfzeile %1 hat: eine Zahl mit Komma wie 3,500 oder 12,5 ergibt zwei Felder, wenn sie nicht in Anführungszeichen steht; setzen Sie sie in Anführungszeichen (&quot;12,5&quot;) oder trennen Sie die Spalten mit „;“ (eine erste Zeile sep=; sagt das) und geben Sie --decimal-comma für Zahlen mit Komma an</numerusform>
            <numerusform>eine Zeile mit %n Feldern, wo die Kopfzeile %1 hat: eine Zahl mit Komma wie 3,500 oder 12,5 ergibt zwei Felder, wenn sie nicht in Anführungszeichen steht; setzen Sie sie in Anführungszeichen (&quot;12,5&quot;) oder trennen Sie die Spalten mit „;“ (eine erste Zeile sep=; sagt das) und geben Sie --decimal-comma für Zahlen mit Komma an</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>cases</name>
    <message>
        <source>Case files (*.csv);;All files (*)</source>
        <translation>Falldateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Cases (*.csv *.pdf);;Case files (*.csv);;Sheets as PDF (*.pdf);;All files (*)</source>
        <translation>Fälle (*.csv *.pdf);;Falldateien (*.csv);;Berechnungsblätter als PDF (*.pdf);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save case</source>
        <translation>Fall speichern</translation>
    </message>
    <message>
        <source>Open case</source>
        <translation>Fall öffnen</translation>
    </message>
    <message>
        <source>Recent cases</source>
        <translation>Zuletzt geöffnete Fälle</translation>
    </message>
    <message>
        <source>A case file to open.</source>
        <translation>Eine zu öffnende Falldatei.</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Fall</translation>
    </message>
    <message>
        <source>Find a case</source>
        <translation>Einen Fall suchen</translation>
    </message>
    <message>
        <source>part of a name or of an input</source>
        <translation>Teil eines Namens oder einer Eingabe</translation>
    </message>
    <message>
        <source>Cases</source>
        <translation>Fälle</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Zeile %1</translation>
    </message>
</context>
<context>
    <name>csv</name>
    <message>
        <source>a row longer than 64 MiB (is a quote never closed?)</source>
        <translation>eine Zeile länger als 64 MiB (wird ein Anführungszeichen nie geschlossen?)</translation>
    </message>
    <message>
        <source>a quote opened here is never closed</source>
        <translation>ein hier geöffnetes Anführungszeichen wird nie geschlossen</translation>
    </message>
    <message>
        <source>a carriage return that does not end a line (lines end in LF or CR LF)</source>
        <translation>ein Wagenrücklauf, der keine Zeile beendet (Zeilen enden mit LF oder CR LF)</translation>
    </message>
    <message>
        <source>a quote inside a field that does not start with one (quote the whole field and double the quotes inside)</source>
        <translation>ein Anführungszeichen in einem Feld, das nicht mit einem beginnt (setzen Sie das ganze Feld in Anführungszeichen und verdoppeln Sie die inneren)</translation>
    </message>
    <message>
        <source>text after the closing quote of a field (a quote inside a quoted field must be doubled)</source>
        <translation>Text nach dem schließenden Anführungszeichen eines Feldes (ein Anführungszeichen in einem Feld in Anführungszeichen muss verdoppelt werden)</translation>
    </message>
    <message>
        <source>the input is UTF-16 text (NUL bytes stand beside its line ends), which cannot be read: save it as UTF-8, or in the system&apos;s code page, and try again</source>
        <translation>die Eingabe ist UTF-16-Text (NUL-Bytes stehen neben ihren Zeilenenden) und kann nicht gelesen werden: speichern Sie sie als UTF-8 oder in der Codepage des Systems und versuchen Sie es erneut</translation>
    </message>
</context>
<context>
    <name>delimiter</name>
    <message>
        <source>it starts a quoted field</source>
        <translation>es beginnt ein Feld in Anführungszeichen</translation>
    </message>
    <message>
        <source>it ends a row</source>
        <translation>es beendet eine Zeile</translation>
    </message>
    <message>
        <source>it is not a printable ASCII character or a tab</source>
        <translation>es ist kein druckbares ASCII-Zeichen und kein Tabulator</translation>
    </message>
    <message>
        <source>letters and digits are part of names and numbers</source>
        <translation>Buchstaben und Ziffern sind Teil von Namen und Zahlen</translation>
    </message>
    <message>
        <source>it can stand inside a number</source>
        <translation>es kann in einer Zahl stehen</translation>
    </message>
    <message>
        <source>--decimal-comma reads it inside numbers</source>
        <translation>--decimal-comma liest es innerhalb von Zahlen</translation>
    </message>
    <message>
        <source>a tab</source>
        <translation>ein Tabulator</translation>
    </message>
    <message>
        <source>tabs</source>
        <translation>Tabulatoren</translation>
    </message>
</context>
<context>
    <name>file</name>
    <message>
        <source>%1:%2: %3</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>%1: cannot open: %2</source>
        <translation>%1: kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1: kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation>%1: kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1: cannot replace: %2</source>
        <translation>%1: kann nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>%1: cannot create a file in %2: %3</source>
        <translation>%1: in %2 kann keine Datei angelegt werden: %3</translation>
    </message>
    <message>
        <source>%1: is a folder, not a file</source>
        <translation>%1: ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>%1: is a socket, which cannot be written as a file; name a file, a FIFO or a device</source>
        <translation>%1: ist ein Socket, der nicht als Datei geschrieben werden kann; nennen Sie eine Datei, ein FIFO oder ein Gerät</translation>
    </message>
    <message>
        <source>%1: you may not write to this file (%2), so it stays as it was; make it writable or name another output file</source>
        <translation>%1: Sie dürfen diese Datei nicht schreiben (%2), sie bleibt daher unverändert; machen Sie sie beschreibbar oder nennen Sie eine andere Ausgabedatei</translation>
    </message>
    <message>
        <source>%1: %2 lets only a file&apos;s owner replace it, and this file is another user&apos;s, so it stays as it was; name a file of your own or one in another folder</source>
        <translation>%1: %2 lässt nur den Eigentümer einer Datei sie ersetzen, und diese Datei gehört einem anderen Benutzer, sie bleibt daher unverändert; nennen Sie eine eigene Datei oder eine in einem anderen Ordner</translation>
    </message>
    <message>
        <source>%1: the name is too long</source>
        <translation>%1: der Name ist zu lang</translation>
    </message>
    <message>
        <source>%1: cannot give the new file this file&apos;s access control list (%2), so it stays as it was; name another output file</source>
        <translation>%1: die Zugriffssteuerungsliste dieser Datei kann der neuen Datei nicht gegeben werden (%2), sie bleibt daher unverändert; nennen Sie eine andere Ausgabedatei</translation>
    </message>
    <message>
        <source>%1 (a link to %2)</source>
        <translation>%1 (ein Verweis auf %2)</translation>
    </message>
    <message>
        <source>%1: you may not create files in %2 (%3); name an output file in a folder you may write</source>
        <translation>%1: Sie dürfen in %2 keine Dateien anlegen (%3); nennen Sie eine Ausgabedatei in einem Ordner, in den Sie schreiben dürfen</translation>
    </message>
    <message>
        <source>%1: you may write this file but not create files in %2 (%3), and the file is replaced whole by a new one made beside it, so it stays as it was; make the folder writable or name an output file in another folder</source>
        <translation>%1: Sie dürfen diese Datei schreiben, aber in %2 keine Dateien anlegen (%3), und die Datei wird als Ganzes durch eine daneben angelegte neue ersetzt; sie bleibt daher unverändert; machen Sie den Ordner beschreibbar oder nennen Sie eine Ausgabedatei in einem anderen Ordner</translation>
    </message>
    <message>
        <source>the current folder</source>
        <translation>der aktuelle Ordner</translation>
    </message>
    <message>
        <source>the folder %1</source>
        <translation>der Ordner %1</translation>
    </message>
    <message>
        <source>standard output is the same file as standard input; send it to another file, or name one with -o</source>
        <translation>die Standardausgabe ist dieselbe Datei wie die Standardeingabe; leiten Sie sie in eine andere Datei um oder nennen Sie eine mit -o</translation>
    </message>
    <message>
        <source>standard output is the input file %1; send it to another file, or name one with -o</source>
        <translation>die Standardausgabe ist die Eingabedatei %1; leiten Sie sie in eine andere Datei um oder nennen Sie eine mit -o</translation>
    </message>
    <message>
        <source>%1: is the input file; write the output to another file</source>
        <translation>%1: ist die Eingabedatei; schreiben Sie die Ausgabe in eine andere Datei</translation>
    </message>
    <message>
        <source>system error %1</source>
        <translation>Systemfehler %1</translation>
    </message>
    <message>
        <source>standard output is closed, so the cases would be written nowhere: name a file with -o, or send standard output to one</source>
        <translation>die Standardausgabe ist geschlossen, die Fälle würden also nirgends geschrieben: nennen Sie eine Datei mit -o oder leiten Sie die Standardausgabe in eine um</translation>
    </message>
    <message>
        <source>%1: names the device %2, which Windows keeps for itself whatever the extension or folder: choose another name (-o NUL alone discards the output)</source>
        <translation>%1: nennt das Gerät %2, das Windows unabhängig von Endung und Ordner für sich behält: wählen Sie einen anderen Namen (nur -o NUL verwirft die Ausgabe)</translation>
    </message>
</context>
<context>
    <name>header</name>
    <message>
        <source>the header seems to use %1 between columns: leave out --delimiter (“,” is the default)</source>
        <translation>die Kopfzeile scheint %1 zwischen den Spalten zu verwenden: lassen Sie --delimiter weg („,“ ist die Vorgabe)</translation>
    </message>
    <message>
        <source>the header seems to use %1 between columns: try without --decimal-comma (numbers are then read with “.”)</source>
        <translation>die Kopfzeile scheint %1 zwischen den Spalten zu verwenden: versuchen Sie es ohne --decimal-comma (Zahlen werden dann mit „.“ gelesen)</translation>
    </message>
    <message>
        <source>the header seems to use %1 between columns: try without --decimal-comma and --delimiter (numbers are then read with “.”)</source>
        <translation>die Kopfzeile scheint %1 zwischen den Spalten zu verwenden: versuchen Sie es ohne --decimal-comma und --delimiter (Zahlen werden dann mit „.“ gelesen)</translation>
    </message>
    <message>
        <source>the header seems to use %1 between columns: leave out --delimiter (--decimal-comma reads “;”)</source>
        <translation>die Kopfzeile scheint %1 zwischen den Spalten zu verwenden: lassen Sie --delimiter weg (--decimal-comma liest „;“)</translation>
    </message>
    <message>
        <source>the header seems to use %1 between columns: try --delimiter %2</source>
        <translation>die Kopfzeile scheint %1 zwischen den Spalten zu verwenden: versuchen Sie --delimiter %2</translation>
    </message>
    <message>
        <source>the header seems to use %1 between columns: try --delimiter %2 (or --decimal-comma for numbers written with a comma)</source>
        <translation>die Kopfzeile scheint %1 zwischen den Spalten zu verwenden: versuchen Sie --delimiter %2 (oder --decimal-comma für Zahlen mit Komma)</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>--one-out is for two transformers in parallel, and the header names one (rating_mva, impedance_pct): leave out --one-out, or name the columns rating1_mva, impedance1_pct, rating2_mva and impedance2_pct</source>
        <translation>--one-out gilt für zwei parallele Transformatoren, und die Kopfzeile nennt einen (rating_mva, impedance_pct): lassen Sie --one-out weg oder nennen Sie die Spalten rating1_mva, impedance1_pct, rating2_mva und impedance2_pct</translation>
    </message>
    <message numerus="yes">
        <source>the input is an earlier output with the columns %1, which this run would leave with their old numbers beside new results: add breaking_ka, or remove them</source>
        <translation>
            <numerusform>die Eingabe ist eine frühere Ausgabe mit der Spalte %1, die dieser Lauf mit ihren alten Zahlen neben neuen Ergebnissen ließe: fügen Sie breaking_ka hinzu oder entfernen Sie sie</numerusform>
            <numerusform>die Eingabe ist eine frühere Ausgabe mit den Spalten %1, die dieser Lauf mit ihren alten Zahlen neben neuen Ergebnissen ließe: fügen Sie breaking_ka hinzu oder entfernen Sie sie</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the input is an earlier output with the columns %1, which this run would leave with their old numbers beside new results: give --one-out to work them out afresh, or remove them</source>
        <translation>
            <numerusform>die Eingabe ist eine frühere Ausgabe mit der Spalte %1, die dieser Lauf mit ihren alten Zahlen neben neuen Ergebnissen ließe: geben Sie --one-out an, um sie neu zu berechnen, oder entfernen Sie sie</numerusform>
            <numerusform>die Eingabe ist eine frühere Ausgabe mit den Spalten %1, die dieser Lauf mit ihren alten Zahlen neben neuen Ergebnissen ließe: geben Sie --one-out an, um sie neu zu berechnen, oder entfernen Sie sie</numerusform>
        </translation>
    </message>
    <message>
        <source>the column %1 is named twice (columns %2 and %3)</source>
        <translation>die Spalte %1 ist zweimal genannt (Spalten %2 und %3)</translation>
    </message>
    <message numerus="yes">
        <source>no columns %1 (are %2 meant? names must match exactly)</source>
        <translation>
            <numerusform>keine Spalte %1 (ist %2 gemeint? Namen müssen genau übereinstimmen)</numerusform>
            <numerusform>keine Spalten %1 (sind %2 gemeint? Namen müssen genau übereinstimmen)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the header lacks the columns %1 (the first line names the columns; one transformer needs %2)</source>
        <translation>
            <numerusform>der Kopfzeile fehlt die Spalte %1 (die erste Zeile nennt die Spalten; ein Transformator braucht %2)</numerusform>
            <numerusform>der Kopfzeile fehlen die Spalten %1 (die erste Zeile nennt die Spalten; ein Transformator braucht %2)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the header lacks the columns %1 (the first line names the columns; two transformers need %2)</source>
        <translation>
            <numerusform>der Kopfzeile fehlt die Spalte %1 (die erste Zeile nennt die Spalten; zwei Transformatoren brauchen %2)</numerusform>
            <numerusform>der Kopfzeile fehlen die Spalten %1 (die erste Zeile nennt die Spalten; zwei Transformatoren brauchen %2)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the input has columns %1 of its own, which would be overwritten with each case&apos;s results: rename them (only an earlier output, which has %2 as well, is filled in again)</source>
        <translation>
            <numerusform>die Eingabe hat eine eigene Spalte %1, die mit den Ergebnissen jedes Falls überschrieben würde: benennen Sie sie um (nur eine frühere Ausgabe, die auch %2 hat, wird erneut ausgefüllt)</numerusform>
            <numerusform>die Eingabe hat eigene Spalten %1, die mit den Ergebnissen jedes Falls überschrieben würden: benennen Sie sie um (nur eine frühere Ausgabe, die auch %2 hat, wird erneut ausgefüllt)</numerusform>
        </translation>
    </message>
    <message>
        <source>no header: the input is empty (the first line must name the columns)</source>
        <translation>keine Kopfzeile: die Eingabe ist leer (die erste Zeile muss die Spalten nennen)</translation>
    </message>
    <message>
        <source>no header: the input is empty (the first line after sep= must name the columns)</source>
        <translation>keine Kopfzeile: die Eingabe ist leer (die erste Zeile nach sep= muss die Spalten nennen)</translation>
    </message>
    <message>
        <source>no header: the input holds only blank rows (the first line must name the columns)</source>
        <translation>keine Kopfzeile: die Eingabe enthält nur leere Zeilen (die erste Zeile muss die Spalten nennen)</translation>
    </message>
    <message>
        <source>no header: the input holds only blank rows (the first line after sep= must name the columns)</source>
        <translation>keine Kopfzeile: die Eingabe enthält nur leere Zeilen (die erste Zeile nach sep= muss die Spalten nennen)</translation>
    </message>
    <message>
        <source>the first line %1 names a delimiter that cannot be used: %2 (change the line, or remove it and give --delimiter)</source>
        <translation>die erste Zeile %1 nennt ein Trennzeichen, das nicht verwendbar ist: %2 (ändern Sie die Zeile oder entfernen Sie sie und geben Sie --delimiter an)</translation>
    </message>
    <message numerus="yes">
        <source>the input is an earlier output with the columns %1, which this run would leave with their old numbers beside new results: give --iec to work them out afresh, or remove them</source>
        <translation>
            <numerusform>die Eingabe ist eine frühere Ausgabe mit der Spalte %1, die dieser Lauf mit ihren alten Zahlen neben neuen Ergebnissen ließe: geben Sie --iec an, um sie neu zu berechnen, oder entfernen Sie sie</numerusform>
            <numerusform>die Eingabe ist eine frühere Ausgabe mit den Spalten %1, die dieser Lauf mit ihren alten Zahlen neben neuen Ergebnissen ließe: geben Sie --iec an, um sie neu zu berechnen, oder entfernen Sie sie</numerusform>
        </translation>
    </message>
    <message>
        <source>the first line %1 is not a line that names the delimiter: write sep= in lower case and the one character between the columns after it, as in “sep=;”, or remove the line</source>
        <translation>die erste Zeile %1 ist keine Zeile, die das Trennzeichen nennt: schreiben Sie sep= in Kleinbuchstaben und danach das eine Zeichen zwischen den Spalten, wie in „sep=;“, oder entfernen Sie die Zeile</translation>
    </message>
    <message>
        <source>the input is UTF-16 text (it starts with a UTF-16 byte-order mark), which cannot be read: save it as UTF-8, or in the system&apos;s code page, and try again</source>
        <translation>die Eingabe ist UTF-16-Text (sie beginnt mit einer UTF-16-Bytereihenfolgemarkierung), der nicht gelesen werden kann: speichern Sie sie als UTF-8 oder in der Codepage des Systems und versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>the header holds NUL bytes, as UTF-16 text does, which cannot be read: save the input as UTF-8, or in the system&apos;s code page, and try again</source>
        <translation>die Kopfzeile enthält NUL-Bytes wie UTF-16-Text, die nicht gelesen werden können: speichern Sie die Eingabe als UTF-8 oder in der Codepage des Systems und versuchen Sie es erneut</translation>
    </message>
    <message numerus="yes">
        <source>the input is an earlier output, but its columns %1 stand without the rest of their answers (%2), so they are columns of your own, which would be overwritten with each case&apos;s results: rename them</source>
        <translation>
            <numerusform>die Eingabe ist eine frühere Ausgabe, aber ihre Spalte %1 steht ohne die übrigen Antworten ihrer Gruppe (%2), ist also eine eigene Spalte, die mit den Ergebnissen jedes Falls überschrieben würde: benennen Sie sie um</numerusform>
            <numerusform>die Eingabe ist eine frühere Ausgabe, aber ihre Spalten %1 stehen ohne die übrigen Antworten ihrer Gruppe (%2), sind also eigene Spalten, die mit den Ergebnissen jedes Falls überschrieben würden: benennen Sie sie um</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>iec absent</name>
    <message>
        <source>needs the transformer&apos;s X/R</source>
        <translation>benötigt das X/R des Transformators</translation>
    </message>
    <message>
        <source>needs the X/R of both transformers</source>
        <translation>benötigt das X/R beider Transformatoren</translation>
    </message>
    <message>
        <source>needs the minimum time to contact parting</source>
        <translation>benötigt den Mindestschaltverzug</translation>
    </message>
    <message>
        <source>needs the breaker&apos;s rated breaking current</source>
        <translation>benötigt den Bemessungs-Kurzschlussausschaltstrom des Leistungsschalters</translation>
    </message>
</context>
<context>
    <name>iec advice</name>
    <message>
        <source>Type a number greater than zero.</source>
        <translation>Geben Sie eine Zahl größer als null ein.</translation>
    </message>
    <message>
        <source>Type zero or a number greater than zero.</source>
        <translation>Geben Sie null oder eine Zahl größer als null ein.</translation>
    </message>
    <message>
        <source>Type 50 or 60: the system frequency in Hz.</source>
        <translation>Geben Sie 50 oder 60 ein: die Netzfrequenz in Hz.</translation>
    </message>
    <message>
        <source>Type 6 or 10: the low-voltage tolerance class, +6 % or +10 %.</source>
        <translation>Geben Sie 6 oder 10 ein: die Spannungstoleranz im Niederspannungsnetz, +6 % oder +10 %.</translation>
    </message>
    <message>
        <source>The minimum source level cannot exceed the source level: type one no greater, or leave it empty.</source>
        <translation>Die minimale Netzkurzschlussleistung kann die Netzkurzschlussleistung nicht übersteigen: geben Sie eine nicht größere ein oder lassen Sie das Feld leer.</translation>
    </message>
    <message>
        <source>This value carries a figure beyond the range of numbers the calculation can hold: check its size.</source>
        <translation>Dieser Wert liegt außerhalb des Zahlenbereichs, mit dem die Berechnung rechnen kann: prüfen Sie seine Größe.</translation>
    </message>
    <message>
        <source>Type a number, such as 12.5.</source>
        <translation>Geben Sie eine Zahl ein, etwa 12.5.</translation>
    </message>
    <message>
        <source>Type a number, such as 12,5.</source>
        <translation>Geben Sie eine Zahl ein, etwa 12,5.</translation>
    </message>
    <message>
        <source>Use the point as the decimal separator, as in 12.5.</source>
        <translation>Verwenden Sie den Punkt als Dezimaltrennzeichen, wie in 12.5.</translation>
    </message>
    <message>
        <source>Use the comma as the decimal separator, as in 12,5.</source>
        <translation>Verwenden Sie das Komma als Dezimaltrennzeichen, wie in 12,5.</translation>
    </message>
    <message>
        <source>Type the number alone, without its unit.</source>
        <translation>Geben Sie nur die Zahl ein, ohne ihre Einheit.</translation>
    </message>
    <message>
        <source>The field “%1” cannot be used for IEC 60909. %2</source>
        <translation>Das Feld „%1“ ist für IEC 60909 nicht verwendbar. %2</translation>
    </message>
</context>
<context>
    <name>iec explanation</name>
    <message>
        <source>this method as the page shows it</source>
        <translation>dieses Verfahren, wie die Seite es zeigt</translation>
    </message>
    <message>
        <source>√3 in place of 1.732, the same impedances in ohms</source>
        <translation>√3 statt 1,732, dieselben Impedanzen in Ohm</translation>
    </message>
    <message>
        <source>impedances referred by the rated ratio</source>
        <translation>Impedanzen mit dem Bemessungsübersetzungsverhältnis umgerechnet</translation>
    </message>
    <message>
        <source>impedances as complex numbers instead of magnitudes added</source>
        <translation>Impedanzen als komplexe Zahlen statt addierter Beträge</translation>
    </message>
    <message>
        <source>c_max in Z_Q</source>
        <translation>c_max in Z_Q</translation>
    </message>
    <message>
        <source>K_T</source>
        <translation>K_T</translation>
    </message>
    <message>
        <source>c_max on the voltage</source>
        <translation>c_max auf die Spannung</translation>
    </message>
</context>
<context>
    <name>iec sheet</name>
    <message>
        <source>Beside each figure of this method, the figure of IEC 60909-0:2016 for the same case: the maximum (c_max, every transformer in service, K_T applied) and the minimum (c_min, the minimum source level, no K_T). The rows numbered 1 to 7 take the difference of the currents apart, one change at a time, from this method&apos;s current to the standard&apos;s maximum: each gives the current after its change and the change in % on the row before.</source>
        <translation>Neben jedem Wert dieses Verfahrens steht der Wert nach IEC 60909-0:2016 für denselben Fall: das Maximum (c_max, alle Transformatoren in Betrieb, K_T angewendet) und das Minimum (c_min, die minimale Netzkurzschlussleistung, ohne K_T). Die Zeilen 1 bis 7 zerlegen den Unterschied der Ströme, eine Änderung nach der anderen, vom Strom dieses Verfahrens bis zum Maximum der Norm: jede gibt den Strom nach ihrer Änderung und die Änderung in % gegenüber der Zeile davor.</translation>
    </message>
    <message>
        <source>This method works at the voltages as typed; the standard raises the driving voltage by c_max for the maximum current and takes c_min for the minimum.</source>
        <translation>Dieses Verfahren rechnet mit den eingegebenen Spannungen; die Norm erhöht die treibende Spannung mit c_max für den größten Strom und nimmt c_min für den kleinsten.</translation>
    </message>
    <message>
        <source>This method adds 1 / Ssc per unit as a magnitude; the standard takes c_Q U_nQ² / S″kQ, split into R_Q and X_Q, referred to the secondary by the rated ratio.</source>
        <translation>Dieses Verfahren addiert 1 / Ssc bezogen als Betrag; die Norm nimmt c_Q U_nQ² / S″kQ, aufgeteilt in R_Q und X_Q, mit dem Bemessungsübersetzungsverhältnis auf die Unterspannungsseite umgerechnet.</translation>
    </message>
    <message>
        <source>This method adds the impedance as a magnitude; the standard splits it into R_T and X_T by its X/R (R_T = 0 without it) and corrects it by K_T for the maximum current.</source>
        <translation>Dieses Verfahren addiert die Impedanz als Betrag; die Norm teilt sie über ihr X/R in R_T und X_T auf (R_T = 0 ohne X/R) und korrigiert sie für den größten Strom mit K_T.</translation>
    </message>
    <message>
        <source>The standard&apos;s correction of the transformer for the maximum current only, 0.95 c_max / (1 + 0.6 x_T); this method has none.</source>
        <translation>Die Korrektur des Transformators nach der Norm, nur für den größten Strom: 0,95 c_max / (1 + 0,6 x_T); dieses Verfahren hat keine.</translation>
    </message>
    <message>
        <source>This method adds magnitudes; the standard adds complex impedances.</source>
        <translation>Dieses Verfahren addiert Beträge; die Norm addiert komplexe Impedanzen.</translation>
    </message>
    <message>
        <source>This method divides 1 / z by 1.732 U_n; the standard divides c U_n by √3 |Z_k|. The rows numbered 1 to 7 take the difference apart.</source>
        <translation>Dieses Verfahren teilt 1 / z durch 1,732 U_n; die Norm teilt c U_n durch √3 |Z_k|. Die Zeilen 1 bis 7 zerlegen den Unterschied.</translation>
    </message>
    <message>
        <source>This method&apos;s fault level is 1 / z on 1 MVA; the standard&apos;s S″k is √3 U_n I″k, so it carries c.</source>
        <translation>Die Kurzschlussleistung dieses Verfahrens ist 1 / z bezogen auf 1 MVA; die Anfangs-Kurzschlusswechselstromleistung S″k der Norm ist √3 U_n I″k und enthält daher c.</translation>
    </message>
    <message>
        <source>This method gives no peak; κ = 1.02 + 0.98 e^(-3 R/X), R/X at the equivalent frequency (method C).</source>
        <translation>Dieses Verfahren gibt keinen Stoßkurzschlussstrom; κ = 1,02 + 0,98 e^(-3 R/X), R/X bei der Ersatzfrequenz (Verfahren C).</translation>
    </message>
    <message>
        <source>This method gives no peak; the standard&apos;s is i_p = κ √2 I″k max.</source>
        <translation>Dieses Verfahren gibt keinen Stoßkurzschlussstrom; nach der Norm ist i_p = κ √2 I″k max.</translation>
    </message>
    <message>
        <source>Far from generators the standard&apos;s symmetrical breaking current is I″k max; the switchgear check compares this method&apos;s current as well.</source>
        <translation>Generatorfern ist der Ausschaltwechselstrom der Norm I″k max; die Prüfung des Schaltgeräts vergleicht auch den Strom dieses Verfahrens.</translation>
    </message>
    <message>
        <source>This method has no resistance; the standard&apos;s τ = X / (2π f R) of Z_k.</source>
        <translation>Dieses Verfahren hat keinen Widerstand; nach der Norm ist τ = X / (2π f R) von Z_k.</translation>
    </message>
    <message>
        <source>This method has no DC component; the standard&apos;s i_DC = √2 I″k max e^(-2π f t_min R/X), R/X at the DC component&apos;s equivalent frequency.</source>
        <translation>Dieses Verfahren hat kein Gleichstromglied; nach der Norm ist i_DC = √2 I″k max e^(-2π f t_min R/X), R/X bei der Ersatzfrequenz des Gleichstromglieds.</translation>
    </message>
    <message>
        <source>The DC component in % of √2 I_b, to compare with the breaker&apos;s rated DC component at t_min.</source>
        <translation>Das Gleichstromglied in % von √2 I_b, zum Vergleich mit dem Bemessungs-Gleichstromanteil des Leistungsschalters bei t_min.</translation>
    </message>
    <message>
        <source>√(I_b² + i_DC²): the current the breaker must break at t_min.</source>
        <translation>√(I_b² + i_DC²): der Strom, den der Leistungsschalter bei t_min ausschalten muss.</translation>
    </message>
    <message>
        <source>This method gives no thermal current; the standard&apos;s I_th = I″k max √(m + n) over T_k = %1 s, with n = 1 far from generators.</source>
        <translation>Dieses Verfahren gibt keinen thermisch gleichwertigen Kurzschlussstrom; nach der Norm ist I_th = I″k max √(m + n) über T_k = %1 s, mit n = 1 generatorfern.</translation>
    </message>
    <message>
        <source>The standard&apos;s minimum is transformer %1 alone at c_min and the minimum source level, without K_T; this method&apos;s is its own calculation for transformer %2 alone on the same source.</source>
        <translation>Das Minimum der Norm ist Transformator %1 allein mit c_min und der minimalen Netzkurzschlussleistung, ohne K_T; das dieses Verfahrens ist seine eigene Rechnung für Transformator %2 allein am selben Netz.</translation>
    </message>
    <message>
        <source>%1 % on the row before</source>
        <translation>%1 % gegenüber der Zeile davor</translation>
    </message>
    <message>
        <source>Left out: the calculation stopped, so there is no case to work out by IEC 60909.</source>
        <translation>Entfällt: die Berechnung wurde abgebrochen, es gibt daher keinen Fall, der nach IEC 60909 zu rechnen wäre.</translation>
    </message>
    <message>
        <source>Left out: “%1” is ticked, and IEC 60909 takes the source as it is: untick it to compare with the standard.</source>
        <translation>Entfällt: „%1“ ist angekreuzt, und IEC 60909 nimmt das Netz, wie es ist: entfernen Sie das Häkchen, um mit der Norm zu vergleichen.</translation>
    </message>
    <message>
        <source>Left out until this optional input is mended: %1</source>
        <translation>Entfällt, bis diese freiwillige Eingabe berichtigt ist: %1</translation>
    </message>
    <message>
        <source>Left out: IEC 60909 cannot use “%1” as typed. %2</source>
        <translation>Entfällt: IEC 60909 kann „%1“ so, wie eingegeben, nicht verwenden. %2</translation>
    </message>
    <message>
        <source>Far from generators: the AC component does not decay, so I_b = I″k max and n = 1.</source>
        <translation>Generatorferner Kurzschluss: der Wechselstromanteil klingt nicht ab, daher I_b = I″k max und n = 1.</translation>
    </message>
    <message>
        <source>No motors feed the fault.</source>
        <translation>Keine Motoren speisen in den Kurzschluss ein.</translation>
    </message>
    <message>
        <source>No tap positions: each transformer is taken at its rated ratio, t_r = U_rTHV / U_rTLV = %1 kV / %2 kV.</source>
        <translation>Keine Stufenstellungen: jeder Transformator wird mit seinem Bemessungsübersetzungsverhältnis genommen, t_r = U_rTHV / U_rTLV = %1 kV / %2 kV.</translation>
    </message>
    <message>
        <source>The transformer&apos;s X/R is empty: R_T = 0, and the peak, DC and thermal figures are not given.</source>
        <translation>Das X/R des Transformators ist leer: R_T = 0, und Stoßkurzschlussstrom, Gleichstromglied und thermisch gleichwertiger Kurzschlussstrom werden nicht angegeben.</translation>
    </message>
    <message>
        <source>The source&apos;s R/X is empty: the standard&apos;s X_Q = 0.995 Z_Q and R_Q = 0.1 X_Q.</source>
        <translation>Das R/X des Netzes ist leer: nach der Norm X_Q = 0,995 Z_Q und R_Q = 0,1 X_Q.</translation>
    </message>
    <message>
        <source>The minimum source level is empty: S″kQmin = S″kQ.</source>
        <translation>Die minimale Netzkurzschlussleistung ist leer: S″kQmin = S″kQ.</translation>
    </message>
    <message>
        <source>The rated voltage of the high-voltage winding is empty: the primary bus voltage, %1 kV.</source>
        <translation>Die Bemessungsspannung der Oberspannungswicklung ist leer: die Spannung der Primärsammelschiene, %1 kV.</translation>
    </message>
    <message>
        <source>The rated voltage of the low-voltage winding is empty: the secondary bus voltage, %1 kV.</source>
        <translation>Die Bemessungsspannung der Unterspannungswicklung ist leer: die Spannung der Sekundärsammelschiene, %1 kV.</translation>
    </message>
    <message>
        <source>The low-voltage tolerance class is empty: +10 %.</source>
        <translation>Die Spannungstoleranz im Niederspannungsnetz ist leer: +10 %.</translation>
    </message>
    <message>
        <source>The frequency is empty: 50 Hz.</source>
        <translation>Die Frequenz ist leer: 50 Hz.</translation>
    </message>
    <message>
        <source>The fault duration is empty: T_k = 1 s.</source>
        <translation>Die Kurzschlussdauer ist leer: T_k = 1 s.</translation>
    </message>
    <message>
        <source>The minimum time to contact parting is empty: no DC component at parting is given.</source>
        <translation>Der Mindestschaltverzug ist leer: ein Gleichstromglied beim Öffnen der Kontakte wird nicht angegeben.</translation>
    </message>
    <message>
        <source>The breaker&apos;s rated DC time constant is empty: 45 ms, the standard value of IEC 62271-100.</source>
        <translation>Die Bemessungs-Gleichstromzeitkonstante des Leistungsschalters ist leer: 45 ms, der Normwert nach IEC 62271-100.</translation>
    </message>
    <message>
        <source>The rated making current is empty: 2.5 times the rated breaking current at 50 Hz, 2.6 times at 60 Hz, as IEC 62271-100 pairs them.</source>
        <translation>Der Bemessungs-Kurzschlusseinschaltstrom ist leer: das 2,5-Fache des Bemessungs-Kurzschlussausschaltstroms bei 50 Hz, das 2,6-Fache bei 60 Hz, wie IEC 62271-100 sie einander zuordnet.</translation>
    </message>
    <message>
        <source>The duty of this method compares its symmetrical three-phase fault current, with no voltage factor and no DC component, with the rated short-circuit breaking current.</source>
        <translation>Die Auslastung dieses Verfahrens vergleicht seinen symmetrischen dreipoligen Kurzschlussstrom, ohne Spannungsfaktor und ohne Gleichstromglied, mit dem Bemessungs-Kurzschlussausschaltstrom.</translation>
    </message>
    <message>
        <source>The verdict is taken on the figures of IEC 60909: I_b against the rated breaking current, i_p against the rated making current and, given t_min, the asymmetrical breaking current against the breaker&apos;s rated asymmetrical breaking current; the largest duty decides. Above 90 % the rating is close: a full study should confirm the switchgear.</source>
        <translation>Die Bewertung beruht auf den Werten nach IEC 60909: I_b gegen den Bemessungs-Kurzschlussausschaltstrom, i_p gegen den Bemessungs-Kurzschlusseinschaltstrom und, falls t_min gegeben ist, der asymmetrische Ausschaltstrom gegen den asymmetrischen Bemessungs-Ausschaltstrom des Leistungsschalters; die größte Auslastung entscheidet. Über 90 % liegt die Bemessung nahe: eine vollständige Untersuchung sollte das Schaltgerät bestätigen.</translation>
    </message>
    <message>
        <source>The figures of IEC 60909 are not compared: the section “IEC 60909 beside this method” says why. A rating close to the current deserves a full study.</source>
        <translation>Die Werte nach IEC 60909 werden nicht verglichen: der Abschnitt „IEC 60909 neben diesem Verfahren“ sagt, warum. Eine Bemessung nahe am Strom verdient eine vollständige Untersuchung.</translation>
    </message>
</context>
<context>
    <name>iec verdict</name>
    <message>
        <source>within rating on IEC 60909, margin %1: the breaking duty decides</source>
        <translation>innerhalb der Bemessung nach IEC 60909, Reserve %1: die Ausschaltauslastung entscheidet</translation>
    </message>
    <message>
        <source>within rating on IEC 60909, margin %1: the making duty decides</source>
        <translation>innerhalb der Bemessung nach IEC 60909, Reserve %1: die Einschaltauslastung entscheidet</translation>
    </message>
    <message>
        <source>within rating on IEC 60909, margin %1: the asymmetrical breaking duty decides</source>
        <translation>innerhalb der Bemessung nach IEC 60909, Reserve %1: die asymmetrische Ausschaltauslastung entscheidet</translation>
    </message>
    <message>
        <source>close to the rating on IEC 60909, margin %1: the breaking duty decides, above 90 %; a full study should confirm the switchgear</source>
        <translation>nahe der Bemessung nach IEC 60909, Reserve %1: die Ausschaltauslastung entscheidet, über 90 %; eine vollständige Untersuchung sollte das Schaltgerät bestätigen</translation>
    </message>
    <message>
        <source>close to the rating on IEC 60909, margin %1: the making duty decides, above 90 %; a full study should confirm the switchgear</source>
        <translation>nahe der Bemessung nach IEC 60909, Reserve %1: die Einschaltauslastung entscheidet, über 90 %; eine vollständige Untersuchung sollte das Schaltgerät bestätigen</translation>
    </message>
    <message>
        <source>close to the rating on IEC 60909, margin %1: the asymmetrical breaking duty decides, above 90 %; a full study should confirm the switchgear</source>
        <translation>nahe der Bemessung nach IEC 60909, Reserve %1: die asymmetrische Ausschaltauslastung entscheidet, über 90 %; eine vollständige Untersuchung sollte das Schaltgerät bestätigen</translation>
    </message>
    <message>
        <source>exceeds rating on IEC 60909 by %1: the breaking duty decides</source>
        <translation>überschreitet die Bemessung nach IEC 60909 um %1: die Ausschaltauslastung entscheidet</translation>
    </message>
    <message>
        <source>exceeds rating on IEC 60909 by %1: the making duty decides</source>
        <translation>überschreitet die Bemessung nach IEC 60909 um %1: die Einschaltauslastung entscheidet</translation>
    </message>
    <message>
        <source>exceeds rating on IEC 60909 by %1: the asymmetrical breaking duty decides</source>
        <translation>überschreitet die Bemessung nach IEC 60909 um %1: die asymmetrische Ausschaltauslastung entscheidet</translation>
    </message>
</context>
<context>
    <name>list</name>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
</context>
<context>
    <name>open</name>
    <message>
        <source>%1 is no longer there: it was moved, renamed or deleted. It is taken off Recent cases; open it from where it is now with Open case…</source>
        <translation>%1 ist nicht mehr da: sie wurde verschoben, umbenannt oder gelöscht. Sie wird aus den zuletzt geöffneten Fällen entfernt; öffnen Sie sie an ihrem jetzigen Ort mit Fall öffnen…</translation>
    </message>
    <message>
        <source>%1 cannot be opened as a case: %2. Nothing on the page was changed.</source>
        <translation>%1 kann nicht als Fall geöffnet werden: %2. Auf der Seite wurde nichts geändert.</translation>
    </message>
    <message>
        <source>%1 cannot be opened as a case. %2 Nothing on the page was changed.</source>
        <translation>%1 kann nicht als Fall geöffnet werden. %2 Auf der Seite wurde nichts geändert.</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 MB, too large for the window (faultlevel-batch reads it)</source>
        <translation>sie ist größer als %1 MB, zu groß für das Fenster (faultlevel-batch liest sie)</translation>
    </message>
    <message>
        <source>its case could not be read again</source>
        <translation>ihr Fall konnte nicht erneut gelesen werden</translation>
    </message>
    <message>
        <source>the case it carries, %1</source>
        <translation>der darin enthaltene Fall, %1</translation>
    </message>
    <message>
        <source>it is written in UTF-16: save it as UTF-8 (“CSV UTF-8” in a spreadsheet) and open it again</source>
        <translation>sie ist in UTF-16 geschrieben: speichern Sie sie als UTF-8 („CSV UTF-8“ in einer Tabellenkalkulation) und öffnen Sie sie erneut</translation>
    </message>
    <message>
        <source>it is not a case file (it is a PDF document); a case file is the CSV text that Save case… or faultlevel-batch writes</source>
        <translation>sie ist keine Falldatei (sie ist ein PDF-Dokument); eine Falldatei ist der CSV-Text, den Fall speichern… oder faultlevel-batch schreibt</translation>
    </message>
    <message>
        <source>it is not a case file (it is a workbook or another archive: save the sheet as CSV and open that); a case file is the CSV text that Save case… or faultlevel-batch writes</source>
        <translation>sie ist keine Falldatei (sie ist eine Arbeitsmappe oder ein anderes Archiv: speichern Sie das Tabellenblatt als CSV und öffnen Sie dieses); eine Falldatei ist der CSV-Text, den Fall speichern… oder faultlevel-batch schreibt</translation>
    </message>
    <message>
        <source>it is not a case file (it is a picture); a case file is the CSV text that Save case… or faultlevel-batch writes</source>
        <translation>sie ist keine Falldatei (sie ist ein Bild); eine Falldatei ist der CSV-Text, den Fall speichern… oder faultlevel-batch schreibt</translation>
    </message>
    <message>
        <source>it is not a case file (it holds bytes that are not text); a case file is the CSV text that Save case… or faultlevel-batch writes</source>
        <translation>sie ist keine Falldatei (sie enthält Bytes, die kein Text sind); eine Falldatei ist der CSV-Text, den Fall speichern… oder faultlevel-batch schreibt</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 files were dropped; the window opens one case at a time, so only the first was taken: %2. Open the other %n one by one.</source>
        <translation>
            <numerusform>%1 Dateien wurden abgelegt; das Fenster öffnet immer nur einen Fall, daher wurde nur die erste übernommen: %2. Öffnen Sie die andere einzeln.</numerusform>
            <numerusform>%1 Dateien wurden abgelegt; das Fenster öffnet immer nur einen Fall, daher wurde nur die erste übernommen: %2. Öffnen Sie die anderen %n einzeln.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 files were named; the window opens one case at a time, so only the first was taken: %2. Open the other %n one by one.</source>
        <translation>
            <numerusform>%1 Dateien wurden genannt; das Fenster öffnet immer nur einen Fall, daher wurde nur die erste übernommen: %2. Öffnen Sie die andere einzeln.</numerusform>
            <numerusform>%1 Dateien wurden genannt; das Fenster öffnet immer nur einen Fall, daher wurde nur die erste übernommen: %2. Öffnen Sie die anderen %n einzeln.</numerusform>
        </translation>
    </message>
    <message>
        <source>PDFs cannot be read here: the module that reads them could not be loaded (%1). Open the case file itself.</source>
        <translation>PDFs können hier nicht gelesen werden: das Modul, das sie liest, konnte nicht geladen werden (%1). Öffnen Sie die Falldatei selbst.</translation>
    </message>
    <message>
        <source>the file names its columns but holds no case (each row after the first line is a case)</source>
        <translation>die Datei nennt ihre Spalten, enthält aber keinen Fall (jede Zeile nach der ersten ist ein Fall)</translation>
    </message>
    <message>
        <source>the case it carries is written in UTF-16: save it out of the PDF (pdfdetach -saveall, say), save that as UTF-8 (“CSV UTF-8” in a spreadsheet) and open it</source>
        <translation>der enthaltene Fall ist in UTF-16 geschrieben: speichern Sie ihn aus dem PDF heraus (etwa mit pdfdetach -saveall), speichern Sie ihn dann als UTF-8 („CSV UTF-8“ in einer Tabellenkalkulation) und öffnen Sie ihn</translation>
    </message>
    <message>
        <source>the case it carries is not a case file (it is a PDF document): open the case file the sheet was worked out from, or a copy of the PDF as Save as PDF… wrote it</source>
        <translation>der enthaltene Fall ist keine Falldatei (er ist ein PDF-Dokument): öffnen Sie die Falldatei, aus der das Blatt berechnet wurde, oder eine Kopie des PDF, wie „Als PDF speichern…“ sie geschrieben hat</translation>
    </message>
    <message>
        <source>the case it carries is not a case file (it is a workbook or another archive): save it out of the PDF (pdfdetach -saveall, say), save it as CSV in its program and open that</source>
        <translation>der enthaltene Fall ist keine Falldatei (er ist eine Arbeitsmappe oder ein anderes Archiv): speichern Sie ihn aus dem PDF heraus (etwa mit pdfdetach -saveall), speichern Sie ihn in seinem Programm als CSV und öffnen Sie diese Datei</translation>
    </message>
    <message>
        <source>the case it carries is not a case file (it is a picture): open the case file the sheet was worked out from, or a copy of the PDF as Save as PDF… wrote it</source>
        <translation>der enthaltene Fall ist keine Falldatei (er ist ein Bild): öffnen Sie die Falldatei, aus der das Blatt berechnet wurde, oder eine Kopie des PDF, wie „Als PDF speichern…“ sie geschrieben hat</translation>
    </message>
    <message>
        <source>the case it carries is not a case file (it holds bytes that are not text): open the case file the sheet was worked out from, or a copy of the PDF as Save as PDF… wrote it</source>
        <translation>der enthaltene Fall ist keine Falldatei (er enthält Bytes, die kein Text sind): öffnen Sie die Falldatei, aus der das Blatt berechnet wurde, oder eine Kopie des PDF, wie „Als PDF speichern…“ sie geschrieben hat</translation>
    </message>
    <message>
        <source>%1 is open, but the case it carries differs from the sheet it was filed with: the sheet has fingerprint %2, the case %3. The case was changed after the sheet was saved; check its inputs before relying on either.</source>
        <translation>%1 ist geöffnet, aber der enthaltene Fall weicht von dem Blatt ab, mit dem er abgelegt wurde: das Blatt hat den Fingerabdruck %2, der Fall %3. Der Fall wurde nach dem Speichern des Blattes geändert; prüfen Sie seine Eingaben, bevor Sie sich auf eines von beiden stützen.</translation>
    </message>
    <message numerus="yes">
        <source>The file holds %1 cases.</source>
        <translation>
            <numerusform>Die Datei enthält einen Fall.</numerusform>
            <numerusform>Die Datei enthält %1 Fälle.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 cases hold what is looked for.</source>
        <translation>
            <numerusform>Einer von %2 Fällen enthält den Suchtext.</numerusform>
            <numerusform>%1 von %2 Fällen enthalten den Suchtext.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>options</name>
    <message>
        <source>--delimiter %1 disagrees with the input&apos;s first line %2: leave out --delimiter, as the line sets the delimiter</source>
        <translation>--delimiter %1 widerspricht der ersten Zeile der Eingabe %2: lassen Sie --delimiter weg, da die Zeile das Trennzeichen festlegt</translation>
    </message>
    <message>
        <source>--decimal-comma reads “,” inside numbers, but the input&apos;s first line %1 puts it between columns: leave out --decimal-comma (numbers are then read with “.”)</source>
        <translation>--decimal-comma liest „,“ innerhalb von Zahlen, aber die erste Zeile der Eingabe %1 setzt es zwischen die Spalten: lassen Sie --decimal-comma weg (Zahlen werden dann mit „.“ gelesen)</translation>
    </message>
    <message>
        <source>--decimal-comma, which reads %1 between columns, disagrees with the input&apos;s first line %2: add --delimiter %3 to read %4 between columns</source>
        <translation>--decimal-comma, das %1 zwischen den Spalten liest, widerspricht der ersten Zeile der Eingabe %2: fügen Sie --delimiter %3 hinzu, um %4 zwischen den Spalten zu lesen</translation>
    </message>
    <message>
        <source>the delimiter %1 cannot be used: %2 (choose another, such as &apos;;&apos; or tab)</source>
        <translation>das Trennzeichen %1 ist nicht verwendbar: %2 (wählen Sie ein anderes, etwa &apos;;&apos; oder Tabulator)</translation>
    </message>
    <message>
        <source>the delimiter %1 cannot be used: %2 (leave out --delimiter: --decimal-comma reads “;” between columns)</source>
        <translation>das Trennzeichen %1 ist nicht verwendbar: %2 (lassen Sie --delimiter weg: --decimal-comma liest „;“ zwischen den Spalten)</translation>
    </message>
    <message>
        <source>more than one input: &apos;%1&apos;</source>
        <translation>mehr als eine Eingabe: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a file name</source>
        <translation>die Option &apos;%1&apos; braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a character</source>
        <translation>die Option &apos;%1&apos; braucht ein Zeichen</translation>
    </message>
    <message>
        <source>the output is named twice (&apos;%1&apos; and &apos;%2&apos;): give -o once</source>
        <translation>die Ausgabe ist zweimal genannt (&apos;%1&apos; und &apos;%2&apos;): geben Sie -o einmal an</translation>
    </message>
    <message>
        <source>the delimiter &apos;%1&apos; is not one ASCII character other than a letter, a digit, a quote or a line break</source>
        <translation>das Trennzeichen &apos;%1&apos; ist nicht ein einzelnes ASCII-Zeichen außer Buchstabe, Ziffer, Anführungszeichen oder Zeilenumbruch</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; is ambiguous: %2?</source>
        <translation>die Option &apos;%1&apos; ist mehrdeutig: %2?</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>die Option &apos;%1&apos; nimmt keinen Wert</translation>
    </message>
</context>
<context>
    <name>page menu</name>
    <message>
        <source>Calculation sheet…</source>
        <translation>Berechnungsblatt…</translation>
    </message>
    <message>
        <source>Save case…</source>
        <translation>Fall speichern…</translation>
    </message>
    <message>
        <source>Open case…</source>
        <translation>Fall öffnen…</translation>
    </message>
</context>
<context>
    <name>program</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Weitere Informationen mit &apos;%1 --help&apos;.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n cases stopped; the first at %2:%3: %4</source>
        <translation>
            <numerusform>%1 von %n Fall abgebrochen; der erste bei %2:%3: %4</numerusform>
            <numerusform>%1 von %n Fällen abgebrochen; der erste bei %2:%3: %4</numerusform>
        </translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>Standardausgabe</translation>
    </message>
    <message numerus="yes">
        <source>%n cases, %1 cases/s</source>
        <translation>
            <numerusform>%n Fall, %1 Fälle/s</numerusform>
            <numerusform>%n Fälle, %1 Fälle/s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cases, %1 %, %2 cases/s</source>
        <translation>
            <numerusform>%n Fall, %1 %, %2 Fälle/s</numerusform>
            <numerusform>%n Fälle, %1 %, %2 Fälle/s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n rows have empty fields beyond the header&apos;s columns, read as blanks; the first at %1:%2</source>
        <translation>
            <numerusform>%n Zeile hat leere Felder über die Spalten der Kopfzeile hinaus, als leer gelesen; bei %1:%2</numerusform>
            <numerusform>%n Zeilen haben leere Felder über die Spalten der Kopfzeile hinaus, als leer gelesen; die erste bei %1:%2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>Not a number: the field “%1” does not hold a number.</source>
        <translation>Keine Zahl: das Feld „%1“ enthält keine Zahl.</translation>
    </message>
    <message>
        <source>the column %1 holds no number</source>
        <translation>die Spalte %1 enthält keine Zahl</translation>
    </message>
    <message>
        <source>Division by zero while working out %1.</source>
        <translation>Division durch null beim Berechnen von %1.</translation>
    </message>
    <message>
        <source>division by zero while working out %1</source>
        <translation>Division durch null beim Berechnen von %1</translation>
    </message>
    <message>
        <source>Division by zero: “%1” is zero (or too close to zero) while working out %2.</source>
        <translation>Division durch null: „%1“ ist null (oder zu nahe an null) beim Berechnen von %2.</translation>
    </message>
    <message>
        <source>the column %1 is zero (or too close to zero) while working out %2</source>
        <translation>die Spalte %1 ist null (oder zu nahe an null) beim Berechnen von %2</translation>
    </message>
    <message>
        <source>Overflow: the number in “%1” is too large to calculate with.</source>
        <translation>Überlauf: die Zahl in „%1“ ist zu groß, um damit zu rechnen.</translation>
    </message>
    <message>
        <source>the number in the column %1 is too large</source>
        <translation>die Zahl in der Spalte %1 ist zu groß</translation>
    </message>
    <message>
        <source>Overflow: a number became too large while working out %1.</source>
        <translation>Überlauf: eine Zahl wurde beim Berechnen von %1 zu groß.</translation>
    </message>
    <message>
        <source>a number became too large while working out %1</source>
        <translation>eine Zahl wurde beim Berechnen von %1 zu groß</translation>
    </message>
    <message>
        <source>Overflow: the number in “%1” is too large while working out %2.</source>
        <translation>Überlauf: die Zahl in „%1“ ist beim Berechnen von %2 zu groß.</translation>
    </message>
    <message>
        <source>the number in the column %1 is too large while working out %2</source>
        <translation>die Zahl in der Spalte %1 ist beim Berechnen von %2 zu groß</translation>
    </message>
    <message>
        <source>Overflow: the number in “%1” is too close to zero while working out %2.</source>
        <translation>Überlauf: die Zahl in „%1“ ist beim Berechnen von %2 zu nahe an null.</translation>
    </message>
    <message>
        <source>the number in the column %1 is too close to zero while working out %2</source>
        <translation>die Zahl in der Spalte %1 ist beim Berechnen von %2 zu nahe an null</translation>
    </message>
    <message>
        <source>Invalid operation (such as zero divided by zero) while working out %1.</source>
        <translation>Ungültige Operation (etwa null geteilt durch null) beim Berechnen von %1.</translation>
    </message>
    <message>
        <source>invalid operation (such as zero divided by zero) while working out %1</source>
        <translation>ungültige Operation (etwa null geteilt durch null) beim Berechnen von %1</translation>
    </message>
    <message>
        <source>Calculation stopped – %1</source>
        <translation>Berechnung abgebrochen – %1</translation>
    </message>
    <message>
        <source>%1

No result was updated: every result still shows its earlier value.</source>
        <translation>%1

Kein Ergebnis wurde aktualisiert: jedes Ergebnis zeigt noch seinen früheren Wert.</translation>
    </message>
    <message>
        <source>%1

Updated: %2.
Still showing earlier values: %3.</source>
        <translation>%1

Aktualisiert: %2.
Zeigen noch frühere Werte: %3.</translation>
    </message>
    <message>
        <source>Underflow: %1 came out too small to calculate with (below 2.2E-308).</source>
        <translation>Unterlauf: %1 ist zu klein geworden, um damit zu rechnen (unter 2.2E-308).</translation>
    </message>
    <message>
        <source>%1 came out too small to calculate with (below 2.2E-308)</source>
        <translation>%1 ist zu klein geworden, um damit zu rechnen (unter 2.2E-308)</translation>
    </message>
    <message>
        <source>Underflow: the number in “%1” is too small: %2 came out below 2.2E-308.</source>
        <translation>Unterlauf: die Zahl in „%1“ ist zu klein: %2 ist unter 2.2E-308 geraten.</translation>
    </message>
    <message>
        <source>the number in the column %1 is too small: %2 came out below 2.2E-308</source>
        <translation>die Zahl in der Spalte %1 ist zu klein: %2 ist unter 2.2E-308 geraten</translation>
    </message>
    <message>
        <source>Underflow: the number in “%1” is too large: %2 came out below 2.2E-308.</source>
        <translation>Unterlauf: die Zahl in „%1“ ist zu groß: %2 ist unter 2.2E-308 geraten.</translation>
    </message>
    <message>
        <source>the number in the column %1 is too large: %2 came out below 2.2E-308</source>
        <translation>die Zahl in der Spalte %1 ist zu groß: %2 ist unter 2.2E-308 geraten</translation>
    </message>
</context>
<context>
    <name>save</name>
    <message>
        <source>“%1” in “%2” is not a number here, but the file, which writes numbers with “.”, would read it as one. Type the number with “%3” before its decimals and with no thousands separator, then save again. Nothing was saved.</source>
        <translation>„%1“ in „%2“ ist hier keine Zahl, aber die Datei, die Zahlen mit „.“ schreibt, würde sie als Zahl lesen. Geben Sie die Zahl mit „%3“ vor den Nachkommastellen und ohne Tausendertrennzeichen ein und speichern Sie erneut. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>%1 is read-only. Nothing was replaced; choose another name, or make the file writable, then save again.</source>
        <translation>%1 ist schreibgeschützt. Es wurde nichts ersetzt; wählen Sie einen anderen Namen oder machen Sie die Datei beschreibbar und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2. Nothing was replaced; choose another folder or free some space, then save again.</source>
        <translation>%1 konnte nicht geschrieben werden: %2. Es wurde nichts ersetzt; wählen Sie einen anderen Ordner oder schaffen Sie Platz und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>The PDF was not saved: the file “%1” is read-only. Choose another name, or make the file writable; the file is unchanged.</source>
        <translation>Das PDF wurde nicht gespeichert: die Datei „%1“ ist schreibgeschützt. Wählen Sie einen anderen Namen oder machen Sie die Datei beschreibbar; die Datei ist unverändert.</translation>
    </message>
    <message>
        <source>The PDF was not saved: the folder “%1” cannot be written (%2).</source>
        <translation>Das PDF wurde nicht gespeichert: in den Ordner „%1“ kann nicht geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>The PDF was not saved: writing in the folder “%1” failed (%2). Any file already there is unchanged.</source>
        <translation>Das PDF wurde nicht gespeichert: das Schreiben in den Ordner „%1“ ist fehlgeschlagen (%2). Eine dort bereits vorhandene Datei ist unverändert.</translation>
    </message>
    <message>
        <source>The PDF was not saved, as the case it carries could not be written: %1</source>
        <translation>Das PDF wurde nicht gespeichert, da der darin enthaltene Fall nicht geschrieben werden konnte: %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file: choose another name</source>
        <translation>%1 ist keine reguläre Datei: wählen Sie einen anderen Namen</translation>
    </message>
</context>
<context>
    <name>sheet</name>
    <message>
        <source>This calculation did not reach: %1.</source>
        <translation>Diese Berechnung hat nicht erreicht: %1.</translation>
    </message>
    <message>
        <source>stopped while working out %1</source>
        <translation>abgebrochen beim Berechnen von %1</translation>
    </message>
    <message>
        <source>These figures are rounded to 4 significant digits; the working below gives each to 15.</source>
        <translation>Diese Werte sind auf 4 signifikante Stellen gerundet; der Rechenweg unten gibt jeden auf 15 an.</translation>
    </message>
    <message>
        <source>The calculation stopped, so there are no results to sum up: the working below says where and why.</source>
        <translation>Die Berechnung wurde abgebrochen, es gibt daher keine Ergebnisse zusammenzufassen: der Rechenweg unten sagt, wo und warum.</translation>
    </message>
    <message>
        <source>Per-unit method on a base of 1 MVA: every impedance is taken per unit on 1 MVA, and the fault level in MVA is 1 divided by the total per-unit impedance.</source>
        <translation>Verfahren mit bezogenen Größen auf der Basis 1 MVA: jede Impedanz wird auf 1 MVA bezogen, und die Kurzschlussleistung in MVA ist 1 geteilt durch die gesamte bezogene Impedanz.</translation>
    </message>
    <message>
        <source>Three-phase factor %1, exactly (not the square root of 3): the fault current in kA is the fault level in MVA divided by (bus voltage in kV × %1).</source>
        <translation>Drehstromfaktor genau %1 (nicht die Wurzel aus 3): der Kurzschlussstrom in kA ist die Kurzschlussleistung in MVA geteilt durch (Sammelschienenspannung in kV × %1).</translation>
    </message>
    <message>
        <source>No voltage factor: the fault level is worked out at the voltages as typed.</source>
        <translation>Kein Spannungsfaktor: die Kurzschlussleistung wird mit den eingegebenen Spannungen berechnet.</translation>
    </message>
    <message>
        <source>Impedances are added as magnitudes: no split into resistance and reactance, no angles.</source>
        <translation>Impedanzen werden als Beträge addiert: keine Aufteilung in Wirk- und Blindwiderstand, keine Winkel.</translation>
    </message>
    <message>
        <source>The two transformer impedances are combined in parallel; the fault current divides between the transformers in inverse proportion to their impedances.</source>
        <translation>Die beiden Transformatorimpedanzen werden parallel geschaltet; der Kurzschlussstrom teilt sich umgekehrt proportional zu ihren Impedanzen auf die Transformatoren auf.</translation>
    </message>
    <message>
        <source>“%1” is ticked: the source is taken as infinitely strong, so the fault level comes from the transformer alone. The source field is still read, so it must hold a non-zero number.</source>
        <translation>„%1“ ist angekreuzt: das Netz gilt als unendlich stark, die Kurzschlussleistung ergibt sich daher aus dem Transformator allein. Das Feld des Netzes wird trotzdem gelesen und muss daher eine Zahl ungleich null enthalten.</translation>
    </message>
    <message>
        <source>“%1” is ticked: the source is taken as infinitely strong, so the fault level comes from the transformers alone. The source field is still read, so it must hold a non-zero number.</source>
        <translation>„%1“ ist angekreuzt: das Netz gilt als unendlich stark, die Kurzschlussleistung ergibt sich daher aus den Transformatoren allein. Das Feld des Netzes wird trotzdem gelesen und muss daher eine Zahl ungleich null enthalten.</translation>
    </message>
    <message>
        <source>The source impedance is included: zs = 1 / Ssc.</source>
        <translation>Die Netzimpedanz wird berücksichtigt: zs = 1 / Ssc.</translation>
    </message>
    <message>
        <source>A result that a later step uses is read back from its field as shown, to 15 significant digits (“(shown)” in the formulas). Every number is written with at most 15 significant digits.</source>
        <translation>Ein Ergebnis, das ein späterer Schritt verwendet, wird so aus seinem Feld zurückgelesen, wie es angezeigt wird, auf 15 signifikante Stellen („(shown)“ in den Formeln). Jede Zahl wird mit höchstens 15 signifikanten Stellen geschrieben.</translation>
    </message>
    <message>
        <source>%1, read back as its field shows it (15 significant digits)</source>
        <translation>%1, zurückgelesen, wie sein Feld es zeigt (15 signifikante Stellen)</translation>
    </message>
    <message>
        <source>%1 (H: the current as the primary side carries it, I × Vs / Vp)</source>
        <translation>%1 (H: der Strom, wie ihn die Primärseite führt, I × Vs / Vp)</translation>
    </message>
    <message>
        <source>%1: ticked (the source is taken as infinitely strong).</source>
        <translation>%1: angekreuzt (das Netz gilt als unendlich stark).</translation>
    </message>
    <message>
        <source>%1: not ticked.</source>
        <translation>%1: nicht angekreuzt.</translation>
    </message>
    <message>
        <source>%1, shown in its field</source>
        <translation>%1, in seinem Feld angezeigt</translation>
    </message>
    <message>
        <source>stopped here</source>
        <translation>hier abgebrochen</translation>
    </message>
    <message>
        <source>%1 (not used: replaced by step %2: the source is ignored)</source>
        <translation>%1 (nicht verwendet: ersetzt durch Schritt %2: das Netz wird vernachlässigt)</translation>
    </message>
    <message>
        <source>Every number is shown to 15 significant digits, so a check worked from the numbers shown can differ in the last digit.</source>
        <translation>Jede Zahl wird auf 15 signifikante Stellen angezeigt; eine Nachrechnung mit den angezeigten Zahlen kann daher in der letzten Stelle abweichen.</translation>
    </message>
    <message>
        <source>%1 Written beside the diagram: %2.</source>
        <translation>%1 Neben dem Schaltbild steht: %2.</translation>
    </message>
    <message>
        <source>The check is left out: the calculation stopped, so there is no fault current to compare with the rating.</source>
        <translation>Die Prüfung entfällt: die Berechnung wurde abgebrochen, es gibt daher keinen Kurzschlussstrom zum Vergleich mit der Bemessung.</translation>
    </message>
    <message>
        <source>The check compares the symmetrical three-phase fault current of this method, with no voltage factor and no DC component, with the rated short-circuit breaking current. A rating close to the current deserves a full study.</source>
        <translation>Die Prüfung vergleicht den symmetrischen dreipoligen Kurzschlussstrom dieses Verfahrens, ohne Spannungsfaktor und ohne Gleichstromglied, mit dem Bemessungs-Kurzschlussausschaltstrom. Eine Bemessung nahe am Strom verdient eine vollständige Untersuchung.</translation>
    </message>
    <message>
        <source>Left out: the calculation stopped, so there is no fault level to follow as the source level changes.</source>
        <translation>Entfällt: die Berechnung wurde abgebrochen, es gibt daher keine Kurzschlussleistung, die sich mit der Netzkurzschlussleistung verfolgen ließe.</translation>
    </message>
    <message>
        <source>(source ignored)</source>
        <translation>(Netz vernachlässigt)</translation>
    </message>
    <message>
        <source>Each row is a run of this page&apos;s calculation with only the source level changed; the infinite one with “%1” ticked.</source>
        <translation>Jede Zeile ist ein Lauf der Berechnung dieser Seite, bei dem nur die Netzkurzschlussleistung geändert ist; die unendliche mit angekreuztem „%1“.</translation>
    </message>
    <message>
        <source>“%1” is ticked: the page ignores the source and gives the fault level of the infinite row, the dashed line. The other rows and the curve show what the fault level would be with the source taken into account: each is a run of this page&apos;s calculation with the box unticked and only the source level changed.</source>
        <translation>„%1“ ist angekreuzt: die Seite vernachlässigt das Netz und gibt die Kurzschlussleistung der unendlichen Zeile, die gestrichelte Linie. Die anderen Zeilen und die Kurve zeigen, wie groß die Kurzschlussleistung mit berücksichtigtem Netz wäre: jede ist ein Lauf der Berechnung dieser Seite ohne Häkchen, bei dem nur die Netzkurzschlussleistung geändert ist.</translation>
    </message>
    <message>
        <source>The plot is left out: the source level or a fault level is too large, too close to zero or negative to place on its axes.</source>
        <translation>Das Diagramm entfällt: die Netzkurzschlussleistung oder eine Kurzschlussleistung ist zu groß, zu nahe an null oder negativ, um sie auf den Achsen einzutragen.</translation>
    </message>
    <message>
        <source>Left out: the calculation stopped.</source>
        <translation>Entfällt: die Berechnung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>minimum with one unit out</source>
        <translation>Minimum bei einer Einheit außer Betrieb</translation>
    </message>
    <message>
        <source>With either transformer out of service, the fault level is at least %1 MVA (transformer %2 alone): the minimum fault level, the figure protection settings need. Each row is the one-transformer calculation on that transformer&apos;s rating and impedance, on the same source.</source>
        <translation>Mit einem der beiden Transformatoren außer Betrieb beträgt die Kurzschlussleistung mindestens %1 MVA (Transformator %2 allein): die minimale Kurzschlussleistung, der Wert, den Schutzeinstellungen brauchen. Jede Zeile ist die Berechnung für einen Transformator mit dessen Bemessungsleistung und Impedanz am selben Netz.</translation>
    </message>
    <message>
        <source>The plot shows the fault level at the secondary bus (MVA) against the source level (MVA, on a logarithmic axis from a tenth to a hundred times the stated level); the dashed line is the fault level with the source ignored, which the curve approaches. Its values are in the table below.</source>
        <translation>Das Diagramm zeigt die Kurzschlussleistung an der Sekundärsammelschiene (MVA) über der Netzkurzschlussleistung (MVA, auf einer logarithmischen Achse vom Zehntel bis zum Hundertfachen des angegebenen Wertes); die gestrichelte Linie ist die Kurzschlussleistung bei vernachlässigtem Netz, der sich die Kurve nähert. Ihre Werte stehen in der Tabelle unten.</translation>
    </message>
    <message>
        <source>Worked out on the page “%1”, which calculates for %2.</source>
        <translation>Berechnet auf der Seite „%1“, Fall: %2.</translation>
    </message>
    <message>
        <source>The page has not been calculated with these inputs yet: its results are hidden. The working below is what “calculate” gives for them.</source>
        <translation>Die Seite wurde mit diesen Eingaben noch nicht berechnet: ihre Ergebnisse sind verborgen. Der Rechenweg unten ist das, was „calculate“ für sie ergibt.</translation>
    </message>
    <message>
        <source>%1 · case fingerprint %2: the same inputs and box on the same version give the same fingerprint.</source>
        <translation>%1 · Fingerabdruck des Falls %2: dieselben Eingaben und dasselbe Häkchen geben in derselben Version denselben Fingerabdruck.</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Formelzeichen</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>Bedeutung</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>(a ratio)</source>
        <translation>(ein Verhältnis)</translation>
    </message>
    <message>
        <source>Symmetrical breaking current I_b, IEC 60909</source>
        <translation>Ausschaltwechselstrom I_b, IEC 60909</translation>
    </message>
    <message>
        <source>Breaking duty, 100 × I_b / rating</source>
        <translation>Ausschaltauslastung, 100 × I_b / Bemessungswert</translation>
    </message>
    <message>
        <source>Peak current i_p, IEC 60909</source>
        <translation>Stoßkurzschlussstrom i_p, IEC 60909</translation>
    </message>
    <message>
        <source>Rated making current</source>
        <translation>Bemessungs-Kurzschlusseinschaltstrom</translation>
    </message>
    <message>
        <source>Rated making current, by IEC 62271-100 from the breaking current</source>
        <translation>Bemessungs-Kurzschlusseinschaltstrom, nach IEC 62271-100 aus dem Ausschaltstrom</translation>
    </message>
    <message>
        <source>Making duty, 100 × i_p / making current</source>
        <translation>Einschaltauslastung, 100 × i_p / Einschaltstrom</translation>
    </message>
    <message>
        <source>The breaker&apos;s rated DC component at t_min</source>
        <translation>Bemessungs-Gleichstromanteil des Leistungsschalters bei t_min</translation>
    </message>
    <message>
        <source>Asymmetrical breaking current at t_min, IEC 60909</source>
        <translation>Asymmetrischer Ausschaltstrom bei t_min, IEC 60909</translation>
    </message>
    <message>
        <source>Rated asymmetrical breaking current, rating × √(1 + 2 (DC rated / 100)²)</source>
        <translation>Asymmetrischer Bemessungs-Ausschaltstrom, Bemessungswert × √(1 + 2 (DC-Bemessungsanteil / 100)²)</translation>
    </message>
    <message>
        <source>Asymmetrical breaking duty, 100 × I_b asym / rated</source>
        <translation>Asymmetrische Ausschaltauslastung, 100 × I_b asym / Bemessungswert</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Bewertung</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Total fault current at the secondary bus</source>
        <translation>Gesamter Kurzschlussstrom an der Sekundärsammelschiene</translation>
    </message>
    <message>
        <source>Fault current at the secondary bus</source>
        <translation>Kurzschlussstrom an der Sekundärsammelschiene</translation>
    </message>
    <message>
        <source>Duty, 100 × current / rating</source>
        <translation>Auslastung, 100 × Strom / Bemessungswert</translation>
    </message>
    <message>
        <source>Read first</source>
        <translation>Zuerst lesen</translation>
    </message>
    <message>
        <source>Initial current I″k max, IEC 60909</source>
        <translation>Anfangs-Kurzschlusswechselstrom I″k max, IEC 60909</translation>
    </message>
    <message>
        <source>Switchgear duty</source>
        <translation>Auslastung des Schaltgeräts</translation>
    </message>
    <message>
        <source>Switchgear verdict</source>
        <translation>Bewertung des Schaltgeräts</translation>
    </message>
    <message>
        <source>Source level</source>
        <translation>Netzkurzschlussleistung</translation>
    </message>
    <message>
        <source>Ssc, MVA</source>
        <translation>Ssc, MVA</translation>
    </message>
    <message>
        <source>Fault level S, MVA</source>
        <translation>Kurzschlussleistung S, MVA</translation>
    </message>
    <message>
        <source>Total fault current I, kA</source>
        <translation>Gesamter Kurzschlussstrom I, kA</translation>
    </message>
    <message>
        <source>Fault current I, kA</source>
        <translation>Kurzschlussstrom I, kA</translation>
    </message>
    <message>
        <source>Half the stated</source>
        <translation>Halber angegebener Wert</translation>
    </message>
    <message>
        <source>Stated</source>
        <translation>Angegeben</translation>
    </message>
    <message>
        <source>Twice the stated</source>
        <translation>Doppelter angegebener Wert</translation>
    </message>
    <message>
        <source>Infinite</source>
        <translation>Unendlich</translation>
    </message>
    <message>
        <source>In service</source>
        <translation>In Betrieb</translation>
    </message>
    <message>
        <source>Primary side H, kA</source>
        <translation>Primärseite H, kA</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkung</translation>
    </message>
    <message>
        <source>Transformer %1 alone</source>
        <translation>Transformator %1 allein</translation>
    </message>
    <message>
        <source>This method</source>
        <translation>Dieses Verfahren</translation>
    </message>
    <message>
        <source>IEC 60909 max</source>
        <translation>IEC 60909 max</translation>
    </message>
    <message>
        <source>IEC 60909 min</source>
        <translation>IEC 60909 min</translation>
    </message>
    <message>
        <source>Why they differ</source>
        <translation>Warum sie abweichen</translation>
    </message>
    <message>
        <source>Clause</source>
        <translation>Abschn.</translation>
    </message>
    <message>
        <source>Voltage factor c</source>
        <translation>Spannungsfaktor c</translation>
    </message>
    <message>
        <source>5.3.1, Table 1</source>
        <translation>5.3.1, Tab. 1</translation>
    </message>
    <message>
        <source>Source impedance at the secondary, Ω</source>
        <translation>Netzimpedanz auf der Sekundärseite, Ω</translation>
    </message>
    <message>
        <source>6.2</source>
        <translation>6.2</translation>
    </message>
    <message>
        <source>Impedance of transformer %1, Ω</source>
        <translation>Impedanz von Transformator %1, Ω</translation>
    </message>
    <message>
        <source>Impedance of the transformer, Ω</source>
        <translation>Impedanz des Transformators, Ω</translation>
    </message>
    <message>
        <source>Correction factor K_T</source>
        <translation>Korrekturfaktor K_T</translation>
    </message>
    <message>
        <source>6.3.3</source>
        <translation>6.3.3</translation>
    </message>
    <message>
        <source>Short-circuit impedance Z_k, Ω</source>
        <translation>Kurzschlussimpedanz Z_k, Ω</translation>
    </message>
    <message>
        <source>Clause 7</source>
        <translation>Abschn. 7</translation>
    </message>
    <message>
        <source>Initial current I″k, kA</source>
        <translation>Anfangs-Kurzschlusswechselstrom I″k, kA</translation>
    </message>
    <message>
        <source>Short-circuit power S″k, MVA</source>
        <translation>Anfangs-Kurzschlusswechselstromleistung S″k, MVA</translation>
    </message>
    <message>
        <source>Peak factor κ</source>
        <translation>Stoßfaktor κ</translation>
    </message>
    <message>
        <source>Clause 8, method C</source>
        <translation>Abschn. 8, Verf. C</translation>
    </message>
    <message>
        <source>Peak current i_p, kA</source>
        <translation>Stoßkurzschlussstrom i_p, kA</translation>
    </message>
    <message>
        <source>Clause 8</source>
        <translation>Abschn. 8</translation>
    </message>
    <message>
        <source>Symmetrical breaking current I_b, kA</source>
        <translation>Ausschaltwechselstrom I_b, kA</translation>
    </message>
    <message>
        <source>Clause 10</source>
        <translation>Abschn. 10</translation>
    </message>
    <message>
        <source>DC time constant τ, ms</source>
        <translation>Gleichstromzeitkonstante τ, ms</translation>
    </message>
    <message>
        <source>Clause 9</source>
        <translation>Abschn. 9</translation>
    </message>
    <message>
        <source>DC component at t_min, kA</source>
        <translation>Gleichstromglied bei t_min, kA</translation>
    </message>
    <message>
        <source>Asymmetrical breaking current at t_min, kA</source>
        <translation>Asymmetrischer Ausschaltstrom bei t_min, kA</translation>
    </message>
    <message>
        <source>Clauses 9 and 10</source>
        <translation>Abschn. 9 und 10</translation>
    </message>
    <message>
        <source>Thermal equivalent current I_th, kA</source>
        <translation>Thermisch gleichwertiger Kurzschlussstrom I_th, kA</translation>
    </message>
    <message>
        <source>Clause 14</source>
        <translation>Abschn. 14</translation>
    </message>
    <message>
        <source>Initial current with one unit out, the lower, kA</source>
        <translation>Anfangs-Kurzschlusswechselstrom mit einer Einheit außer Betrieb, der kleinere, kA</translation>
    </message>
    <message>
        <source>6.2, 6.3.1</source>
        <translation>6.2, 6.3.1</translation>
    </message>
    <message>
        <source>two transformers in parallel</source>
        <translation>zwei parallele Transformatoren</translation>
    </message>
    <message>
        <source>one transformer</source>
        <translation>ein Transformator</translation>
    </message>
    <message>
        <source>Calculation sheet – %1</source>
        <translation>Berechnungsblatt – %1</translation>
    </message>
    <message>
        <source>As typed</source>
        <translation>Wie eingegeben</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Works out</source>
        <translation>Berechnet</translation>
    </message>
    <message>
        <source>Formula</source>
        <translation>Formel</translation>
    </message>
    <message>
        <source>With the numbers</source>
        <translation>Mit den Zahlen</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Source level Ssc, MVA (logarithmic scale)</source>
        <translation>Netzkurzschlussleistung Ssc, MVA (logarithmische Skala)</translation>
    </message>
    <message>
        <source>Source ignored: %1 MVA</source>
        <translation>Netz vernachlässigt: %1 MVA</translation>
    </message>
    <message>
        <source>Stated: Ssc = %1 MVA, S = %2 MVA</source>
        <translation>Angegeben: Ssc = %1 MVA, S = %2 MVA</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Standort</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Prepared by</source>
        <translation>Bearbeiter</translation>
    </message>
    <message>
        <source>Checked by</source>
        <translation>Geprüft</translation>
    </message>
    <message>
        <source>Approved by</source>
        <translation>Freigegeben</translation>
    </message>
    <message>
        <source>Fingerprint</source>
        <translation>Fingerabdruck</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>Revision</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Diagram: </source>
        <translation>Schaltbild: </translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Eingaben</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Rechenweg</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Formelzeichen</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>IEC 60909 beside this method</source>
        <translation>IEC 60909 neben diesem Verfahren</translation>
    </message>
    <message>
        <source>Switchgear check</source>
        <translation>Prüfung des Schaltgeräts</translation>
    </message>
    <message>
        <source>With one transformer out of service</source>
        <translation>Mit einem Transformator außer Betrieb</translation>
    </message>
    <message>
        <source>Method and assumptions</source>
        <translation>Verfahren und Annahmen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Date (year-month-day)</source>
        <translation>Datum (Jahr-Monat-Tag)</translation>
    </message>
    <message>
        <source>Title block</source>
        <translation>Schriftfeld</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Als PDF speichern</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF-Dokumente (*.pdf)</translation>
    </message>
    <message>
        <source>Calculation sheet</source>
        <translation>Berechnungsblatt</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
    <message>
        <source>Save as PDF…</source>
        <translation>Als PDF speichern…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>DC component at t_min, % of √2 I_b</source>
        <translation>Gleichstromglied bei t_min, % von √2 I_b</translation>
    </message>
    <message>
        <source>Calculation sheet – the page “%1”, calculated for %2</source>
        <translation>Berechnungsblatt – die Seite „%1“, berechnet für %2</translation>
    </message>
</context>
<context>
    <name>sign-off</name>
    <message>
        <source>“%1” holds “%2”, which is not a date the sheet can read: write it as year-month-day, such as 2026-12-13, or leave it empty for a line to write on.</source>
        <translation>„%1“ enthält „%2“, ein Datum, das das Blatt nicht lesen kann: schreiben Sie es als Jahr-Monat-Tag, etwa 2026-12-13, oder lassen Sie es für eine Schreiblinie leer.</translation>
    </message>
</context>
<context>
    <name>switchgear</name>
    <message>
        <source>The breaking current “%1” holds no number: type the switchgear&apos;s rated short-circuit breaking current in kA, a positive number such as 25, or leave the field empty for no check.</source>
        <translation>Der Ausschaltstrom „%1“ enthält keine Zahl: geben Sie den Bemessungs-Kurzschlussausschaltstrom des Schaltgeräts in kA ein, eine positive Zahl wie 25, oder lassen Sie das Feld für keine Prüfung leer.</translation>
    </message>
    <message>
        <source>the column %1 holds no number: write the switchgear&apos;s rated breaking current in kA, or leave it empty for no check</source>
        <translation>die Spalte %1 enthält keine Zahl: schreiben Sie den Bemessungs-Ausschaltstrom des Schaltgeräts in kA oder lassen Sie sie für keine Prüfung leer</translation>
    </message>
    <message>
        <source>The breaking current “%1” is zero or negative: type the switchgear&apos;s rated short-circuit breaking current in kA, a positive number such as 25, or leave the field empty for no check.</source>
        <translation>Der Ausschaltstrom „%1“ ist null oder negativ: geben Sie den Bemessungs-Kurzschlussausschaltstrom des Schaltgeräts in kA ein, eine positive Zahl wie 25, oder lassen Sie das Feld für keine Prüfung leer.</translation>
    </message>
    <message>
        <source>the column %1 is zero or negative: write the switchgear&apos;s rated breaking current in kA, or leave it empty for no check</source>
        <translation>die Spalte %1 ist null oder negativ: schreiben Sie den Bemessungs-Ausschaltstrom des Schaltgeräts in kA oder lassen Sie sie für keine Prüfung leer</translation>
    </message>
    <message>
        <source>The breaking current “%1” has no fault current to compare with: type the switchgear&apos;s rated short-circuit breaking current in kA, a positive number such as 25, or leave the field empty for no check.</source>
        <translation>Für den Ausschaltstrom „%1“ gibt es keinen Kurzschlussstrom zum Vergleich: geben Sie den Bemessungs-Kurzschlussausschaltstrom des Schaltgeräts in kA ein, eine positive Zahl wie 25, oder lassen Sie das Feld für keine Prüfung leer.</translation>
    </message>
    <message>
        <source>the column %1 has no fault current to compare with: write the switchgear&apos;s rated breaking current in kA, or leave it empty for no check</source>
        <translation>für die Spalte %1 gibt es keinen Kurzschlussstrom zum Vergleich: schreiben Sie den Bemessungs-Ausschaltstrom des Schaltgeräts in kA oder lassen Sie sie für keine Prüfung leer</translation>
    </message>
    <message>
        <source>The breaking current “%1” is too small to compare with: type the switchgear&apos;s rated short-circuit breaking current in kA, a positive number such as 25, or leave the field empty for no check.</source>
        <translation>Der Ausschaltstrom „%1“ ist zu klein zum Vergleichen: geben Sie den Bemessungs-Kurzschlussausschaltstrom des Schaltgeräts in kA ein, eine positive Zahl wie 25, oder lassen Sie das Feld für keine Prüfung leer.</translation>
    </message>
    <message>
        <source>the column %1 is too small to compare with: write the switchgear&apos;s rated breaking current in kA, or leave it empty for no check</source>
        <translation>die Spalte %1 ist zu klein zum Vergleichen: schreiben Sie den Bemessungs-Ausschaltstrom des Schaltgeräts in kA oder lassen Sie sie für keine Prüfung leer</translation>
    </message>
    <message>
        <source>The breaking current “%1” is too large to calculate with: type the switchgear&apos;s rated short-circuit breaking current in kA, a positive number such as 25, or leave the field empty for no check.</source>
        <translation>Der Ausschaltstrom „%1“ ist zu groß, um damit zu rechnen: geben Sie den Bemessungs-Kurzschlussausschaltstrom des Schaltgeräts in kA ein, eine positive Zahl wie 25, oder lassen Sie das Feld für keine Prüfung leer.</translation>
    </message>
    <message>
        <source>the number in the column %1 is too large: write the switchgear&apos;s rated breaking current in kA, or leave it empty for no check</source>
        <translation>die Zahl in der Spalte %1 ist zu groß: schreiben Sie den Bemessungs-Ausschaltstrom des Schaltgeräts in kA oder lassen Sie sie für keine Prüfung leer</translation>
    </message>
</context>
<context>
    <name>verdict</name>
    <message>
        <source>within rating, margin %1</source>
        <translation>innerhalb der Bemessung, Reserve %1</translation>
    </message>
    <message>
        <source>exceeds rating by %1</source>
        <translation>überschreitet die Bemessung um %1</translation>
    </message>
    <message>
        <source>within its rating</source>
        <translation>innerhalb seiner Bemessung</translation>
    </message>
    <message>
        <source>exceeds its rating</source>
        <translation>überschreitet seine Bemessung</translation>
    </message>
    <message>
        <source>within its rating on IEC 60909</source>
        <translation>innerhalb seiner Bemessung nach IEC 60909</translation>
    </message>
    <message>
        <source>close to its rating on IEC 60909</source>
        <translation>nahe seiner Bemessung nach IEC 60909</translation>
    </message>
    <message>
        <source>exceeds its rating on IEC 60909</source>
        <translation>überschreitet seine Bemessung nach IEC 60909</translation>
    </message>
    <message>
        <source>not checked: see the switchgear check</source>
        <translation>nicht geprüft: siehe die Prüfung des Schaltgeräts</translation>
    </message>
</context>
</TS>
