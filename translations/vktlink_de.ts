<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Activity</name>
    <message>
        <source>A receiver software update</source>
        <translation>Ein Software-Update des Empfängers</translation>
    </message>
    <message>
        <source>A LAN driver update</source>
        <translation>Ein Update des LAN-Treibers</translation>
    </message>
    <message>
        <source>A firmware update</source>
        <translation>Ein Firmware-Update</translation>
    </message>
    <message>
        <source>A file upload (Upload File)</source>
        <translation>Ein Hochladen einer Datei (Datei hochladen)</translation>
    </message>
    <message>
        <source>A recording copy (Copy File)</source>
        <translation>Ein Kopieren einer Aufnahme (Datei kopieren)</translation>
    </message>
    <message>
        <source>A display scan</source>
        <translation>Ein Einlesen des Displays</translation>
    </message>
    <message>
        <source>A memory slot transfer</source>
        <translation>Eine Übertragung der Speicherplätze</translation>
    </message>
    <message>
        <source>The live screen</source>
        <translation>Das Live-Bild</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>DisplayScan</name>
    <message>
        <source>No connection available!</source>
        <translation>Keine Verbindung vorhanden!</translation>
    </message>
    <message>
        <source>Device doesn&apos;t respond!</source>
        <translation>Das Gerät antwortet nicht!</translation>
    </message>
    <message>
        <source>All data received!</source>
        <translation>Alle Daten empfangen!</translation>
    </message>
    <message>
        <source>Scan cancelled.</source>
        <translation>Einlesen abgebrochen.</translation>
    </message>
</context>
<context>
    <name>FileIdentity</name>
    <message>
        <source>no such file</source>
        <translation>keine solche Datei</translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation>ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>not a regular file (a pipe, a device or a socket)</source>
        <translation>keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket)</translation>
    </message>
    <message>
        <source>not a regular file (a pipe, a device or a socket); it is not replaced</source>
        <translation>keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket); sie wird nicht ersetzt</translation>
    </message>
</context>
<context>
    <name>LinkOptions</name>
    <message>
        <source>invalid port: %1</source>
        <translation>ungültiger Port: %1</translation>
    </message>
    <message>
        <source>Receiver address (env VKT_HOST; default %1).</source>
        <translation>Adresse des Empfängers (Umgebung VKT_HOST; Vorgabe %1).</translation>
    </message>
    <message>
        <source>Receiver TCP port (env VKT_PORT; default %1).</source>
        <translation>TCP-Port des Empfängers (Umgebung VKT_PORT; Vorgabe %1).</translation>
    </message>
    <message>
        <source>Append a timestamped hex log of every command and frame to this file.</source>
        <translation>Ein Hex-Protokoll jedes Befehls und jedes Frames mit Zeitstempeln an diese Datei anhängen.</translation>
    </message>
    <message>
        <source>VKT_TIME_SCALE: invalid value %1</source>
        <translation>VKT_TIME_SCALE: ungültiger Wert %1</translation>
    </message>
    <message>
        <source>empty host address</source>
        <translation>leere Adresse des Empfängers</translation>
    </message>
    <message>
        <source>cannot open trace file %1: %2</source>
        <translation>Protokolldatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>LiveScreen</name>
    <message>
        <source>Stopped after %1 pictures, %2 of them recorded.</source>
        <translation>Beendet nach %1 Bildern, davon %2 aufgezeichnet.</translation>
    </message>
    <message>
        <source>Stopped after %1 pictures.</source>
        <translation>Beendet nach %1 Bildern.</translation>
    </message>
    <message>
        <source>The picture could not be written to %1: %2</source>
        <translation>Das Bild konnte nicht nach %1 geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>PC interface for the VKT30/VKT31 receivers.</source>
        <translation>PC-Schnittstelle für die Empfänger VKT30/VKT31.</translation>
    </message>
    <message>
        <source>Start the built-in receiver emulator on loopback and connect to it.</source>
        <translation>Den eingebauten Empfänger-Emulator auf Loopback starten und sich mit ihm verbinden.</translation>
    </message>
    <message>
        <source>Language of the texts: en English, de German, C the program&apos;s own (default: from LC_ALL, LC_MESSAGES or LANG).</source>
        <translation>Sprache der Texte: en Englisch, de Deutsch, C die eigenen Texte des Programms (Vorgabe: aus LC_ALL, LC_MESSAGES oder LANG).</translation>
    </message>
    <message>
        <source>The visual style is not available.</source>
        <translation>Der Stil der Oberfläche ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>the demo receiver could not start</source>
        <translation>der Demo-Empfänger konnte nicht starten</translation>
    </message>
</context>
<context>
    <name>OpenDialog</name>
    <message>
        <source>Duvuri Software *.KWF|*.KWF|LAN Driver *.BIN|*.BIN</source>
        <translation>Duvuri-Software *.KWF|*.KWF|LAN-Treiber *.BIN|*.BIN</translation>
    </message>
</context>
<context>
    <name>PictureSeries</name>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>den Ordner %1 gibt es nicht</translation>
    </message>
    <message>
        <source>%1 needs exactly one number pattern such as %04d in its file name, or a folder ending in /</source>
        <translation>%1 braucht im Dateinamen genau ein Nummernmuster wie %04d, oder einen Ordner mit / am Ende</translation>
    </message>
    <message>
        <source>%1 must end in .png or .bmp</source>
        <translation>%1 muss auf .png oder .bmp enden</translation>
    </message>
</context>
<context>
    <name>ProgressMeter</name>
    <message>
        <source>%1 B/s</source>
        <translation>%1 B/s</translation>
    </message>
    <message>
        <source>%1 kB/s</source>
        <translation>%1 kB/s</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <translation>noch %1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s left</source>
        <translation>noch %1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>noch %1 h %2 min</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>Decompress to BMP</source>
        <translation>Als BMP entpacken</translation>
    </message>
    <message>
        <source>Save to TXT</source>
        <translation>Als TXT speichern</translation>
    </message>
    <message>
        <source>Decompress to WAV</source>
        <translation>Als WAV entpacken</translation>
    </message>
    <message>
        <source>Compression Rate: </source>
        <translation>Kompressionsrate: </translation>
    </message>
    <message>
        <source>%1 already exists. Overwrite it?</source>
        <translation>%1 ist schon vorhanden. Überschreiben?</translation>
    </message>
    <message>
        <source>Datei schon vorhanden, überschreiben?</source>
        <translation>Datei schon vorhanden, überschreiben?</translation>
    </message>
    <message>
        <source>List loaded successfully!</source>
        <translation>Liste erfolgreich geladen!</translation>
    </message>
    <message>
        <source>No connection available!</source>
        <translation>Keine Verbindung vorhanden!</translation>
    </message>
    <message>
        <source>Error on reading list!</source>
        <translation>Fehler beim Lesen der Liste!</translation>
    </message>
    <message>
        <source>File empty!</source>
        <translation>Datei leer!</translation>
    </message>
    <message>
        <source>Recording %1 cannot be copied: the receiver addresses only the first %2 recordings.</source>
        <translation>Aufnahme %1 kann nicht kopiert werden: Der Empfänger spricht nur die ersten %2 Aufnahmen an.</translation>
    </message>
    <message>
        <source>Cannot write file to disk!</source>
        <translation>Die Datei kann nicht auf den Datenträger geschrieben werden!</translation>
    </message>
    <message>
        <source>No file to receive!</source>
        <translation>Keine Datei zu empfangen!</translation>
    </message>
    <message>
        <source>Error on reading file!</source>
        <translation>Fehler beim Lesen der Datei!</translation>
    </message>
    <message>
        <source>Error: VKT doesn&apos;t respond!</source>
        <translation>Fehler: Der VKT antwortet nicht!</translation>
    </message>
    <message>
        <source>File transfered to Display Copy!</source>
        <translation>Datei in die Displaykopie übertragen!</translation>
    </message>
    <message>
        <source>File loaded successfully!</source>
        <translation>Datei erfolgreich geladen!</translation>
    </message>
    <message>
        <source>Copy cancelled: nothing was saved, an earlier file is kept.</source>
        <translation>Kopieren abgebrochen: Nichts wurde gespeichert, eine frühere Datei bleibt erhalten.</translation>
    </message>
    <message>
        <source>There is no recording %1: the list is empty.</source>
        <translation>Es gibt keine Aufnahme %1: Die Liste ist leer.</translation>
    </message>
    <message>
        <source>There is no recording %1: the receiver lists %2.</source>
        <translation>Es gibt keine Aufnahme %1: Der Empfänger führt %2 Aufnahmen auf.</translation>
    </message>
    <message>
        <source>the file could not be completed</source>
        <translation>die Datei konnte nicht fertiggestellt werden</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Loading the list was cancelled: the list holds the entries received so far.</source>
        <translation>Das Laden der Liste wurde abgebrochen: Die Liste enthält die bis dahin empfangenen Einträge.</translation>
    </message>
    <message>
        <source>The receiver announced a recording of %1 pages, which cannot be right; nothing was saved.</source>
        <translation>Der Empfänger hat eine Aufnahme von %1 Seiten angekündigt, was nicht stimmen kann; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>the recording announces %1 MiB, but only %2 MiB are free there</source>
        <translation>die Aufnahme kündigt %1 MiB an, dort sind aber nur %2 MiB frei</translation>
    </message>
    <message>
        <source>The receiver sent a second recording header; nothing was saved.</source>
        <translation>Der Empfänger hat einen zweiten Aufnahmekopf gesendet; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The receiver sent more than the %1 pages its header announced; nothing was saved.</source>
        <translation>Der Empfänger hat mehr als die %1 Seiten gesendet, die sein Kopf angekündigt hat; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The receiver sent more than %1 list entries; the list stops at the first %1.</source>
        <translation>Der Empfänger hat mehr als %1 Listeneinträge gesendet; die Liste endet nach den ersten %1.</translation>
    </message>
    <message>
        <source>Recording %1 holds no audio samples: nothing was written.</source>
        <translation>Die Aufnahme %1 enthält keine Audio-Abtastwerte: nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>Cannot write the copy to the output: %1</source>
        <translation>Die Kopie kann nicht in die Ausgabe geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>RecorderUpload</name>
    <message>
        <source>File cannot be loaded into VKT!</source>
        <translation>Die Datei kann nicht in den VKT geladen werden!</translation>
    </message>
    <message>
        <source>File transfer finished successfully!</source>
        <translation>Dateiübertragung erfolgreich beendet!</translation>
    </message>
    <message>
        <source>No connection or file available!</source>
        <translation>Keine Verbindung oder keine Datei vorhanden!</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is too large to upload.</source>
        <translation>%1 ist zu groß zum Hochladen.</translation>
    </message>
    <message>
        <source>Upload cancelled: the receiver did not get the whole file.</source>
        <translation>Hochladen abgebrochen: Der Empfänger hat nicht die ganze Datei erhalten.</translation>
    </message>
    <message>
        <source>There is no connection to the receiver.</source>
        <translation>Es besteht keine Verbindung zum Empfänger.</translation>
    </message>
    <message>
        <source>No file is selected.</source>
        <translation>Keine Datei ausgewählt.</translation>
    </message>
    <message>
        <source>%1 is not a recorder file: the receiver takes only files whose names end in .HEX (in capitals).</source>
        <translation>%1 ist keine Rekorder-Datei: Der Empfänger nimmt nur Dateien, deren Name auf .HEX endet (in Großbuchstaben).</translation>
    </message>
    <message>
        <source>%1 is empty: there is nothing to upload.</source>
        <translation>%1 ist leer: Es gibt nichts hochzuladen.</translation>
    </message>
</context>
<context>
    <name>Refusal</name>
    <message>
        <source>NACK_TX_Port: Data can not be sent to external task!</source>
        <translation>NACK_TX_Port: Daten können nicht an den externen Task gesendet werden!</translation>
    </message>
    <message>
        <source>NACK_TX_Queue: Data can not be sent to external task!</source>
        <translation>NACK_TX_Queue: Daten können nicht an den externen Task gesendet werden!</translation>
    </message>
    <message>
        <source>NACK_TX_Memory: Data can not be sent to external task!</source>
        <translation>NACK_TX_Memory: Daten können nicht an den externen Task gesendet werden!</translation>
    </message>
    <message>
        <source>NACK_RX_Queue: Configuration can not be saved!</source>
        <translation>NACK_RX_Queue: Die Konfiguration kann nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>NACK_RX_Time: Timeout at transfer!</source>
        <translation>NACK_RX_Time: Zeitüberschreitung bei der Übertragung!</translation>
    </message>
    <message>
        <source>NACK_RX_Data: Data failure at transfer!</source>
        <translation>NACK_RX_Data: Datenfehler bei der Übertragung!</translation>
    </message>
    <message>
        <source>Exception caused by device driver!</source>
        <translation>Ausnahme im Gerätetreiber!</translation>
    </message>
</context>
<context>
    <name>SigMF</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>%1: the SigMF pair would be written over it (as %2); give the recording another name</source>
        <translation>%1: das SigMF-Paar würde darüber geschrieben (als %2); geben Sie der Aufnahme einen anderen Namen</translation>
    </message>
    <message>
        <source>%1 holds no whole sample frame</source>
        <translation>%1 enthält keinen ganzen Abtastwert-Frame</translation>
    </message>
    <message>
        <source>%1 is too large for a SigMF description</source>
        <translation>%1 ist zu groß für eine SigMF-Beschreibung</translation>
    </message>
    <message>
        <source>%1 is no SigMF description: %2</source>
        <translation>%1 ist keine SigMF-Beschreibung: %2</translation>
    </message>
    <message>
        <source>%1: datatype &quot;%2&quot;; %3 can be read</source>
        <translation>%1: Datentyp &quot;%2&quot;; lesbar sind %3</translation>
    </message>
    <message>
        <source>%1 gives no usable sample rate</source>
        <translation>%1 nennt keine brauchbare Abtastrate</translation>
    </message>
    <message>
        <source>it holds no JSON object, which a description is</source>
        <translation>sie enthält kein JSON-Objekt, wie es eine Beschreibung ist</translation>
    </message>
</context>
<context>
    <name>SignalInput</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 holds no whole sample frame</source>
        <translation>%1 enthält keinen ganzen Abtastwert-Frame</translation>
    </message>
</context>
<context>
    <name>SlotBackup</name>
    <message>
        <source>The receiver&apos;s slots as they were are saved in %1.</source>
        <translation>Die Speicherplätze des Empfängers, wie sie waren, sind in %1 gesichert.</translation>
    </message>
    <message>
        <source>Reading a backup of the receiver&apos;s slots...</source>
        <translation>Sicherung der Speicherplätze des Empfängers wird gelesen...</translation>
    </message>
    <message>
        <source>The backup of the receiver&apos;s slots could not be read: %1 Nothing was written.</source>
        <translation>Die Sicherung der Speicherplätze des Empfängers konnte nicht gelesen werden: %1 Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>The backup %1 could not be written: %2. Nothing was written.</source>
        <translation>Die Sicherung %1 konnte nicht geschrieben werden: %2. Nichts wurde geschrieben.</translation>
    </message>
</context>
<context>
    <name>SlotImage</name>
    <message>
        <source>AUS</source>
        <translation>AUS</translation>
    </message>
</context>
<context>
    <name>SlotTransfer</name>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>slot %1</source>
        <translation>Speicherplatz %1</translation>
    </message>
    <message>
        <source>slots %1</source>
        <translation>Speicherplätze %1</translation>
    </message>
    <message>
        <source>%1  OK!</source>
        <translation>%1 OK!</translation>
    </message>
    <message>
        <source>slot %1 was not written</source>
        <translation>Speicherplatz %1 wurde nicht geschrieben</translation>
    </message>
    <message>
        <source>slots %1 to %2 were not written</source>
        <translation>Speicherplätze %1 bis %2 wurden nicht geschrieben</translation>
    </message>
    <message>
        <source>The link to the receiver was lost; %1.</source>
        <translation>Die Verbindung zum Empfänger ist abgerissen; %1.</translation>
    </message>
    <message>
        <source>The command for slot %1 could not be sent; %2.</source>
        <translation>Der Befehl für Speicherplatz %1 konnte nicht gesendet werden; %2.</translation>
    </message>
    <message>
        <source>Slot %1: %2 %3.</source>
        <translation>Speicherplatz %1: %2 %3.</translation>
    </message>
    <message>
        <source>Slot %1 was answered with %2; %3.</source>
        <translation>Speicherplatz %1 wurde mit %2 beantwortet; %3.</translation>
    </message>
    <message>
        <source>The receiver is not connected; nothing was sent.</source>
        <translation>Der Empfänger ist nicht verbunden; nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>Try to read out...</source>
        <translation>Auslesen...</translation>
    </message>
    <message>
        <source>Read from VKT33!</source>
        <translation>Aus dem VKT33 gelesen!</translation>
    </message>
    <message>
        <source>%1 of %2 slots were read; missing: %3.</source>
        <translation>%1 von %2 Speicherplätzen wurden gelesen; es fehlen: %3.</translation>
    </message>
    <message>
        <source>The slot buffer is empty; nothing was sent.</source>
        <translation>Der Speicherplatz-Puffer ist leer; nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>The slot buffer does not hold %1; nothing was sent. Read the slots or open a complete memory file first.</source>
        <translation>Dem Speicherplatz-Puffer fehlen: %1; nichts wurde gesendet. Zuerst die Speicherplätze lesen oder eine vollständige Speicherplatz-Datei öffnen.</translation>
    </message>
    <message>
        <source>Error on saving!</source>
        <translation>Fehler beim Speichern!</translation>
    </message>
    <message>
        <source>Wirklich alle Speicherplätze im VKT33 löschen?</source>
        <translation>Wirklich alle Speicherplätze im VKT33 löschen?</translation>
    </message>
    <message>
        <source>Nothing was cleared.</source>
        <translation>Nichts wurde gelöscht.</translation>
    </message>
    <message>
        <source>Fehler beim Speichern!</source>
        <translation>Fehler beim Speichern!</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes instead of 16128. </source>
        <translation>%1 enthält %2 Bytes statt 16128. </translation>
    </message>
    <message>
        <source>No slot was loaded.</source>
        <translation>Kein Speicherplatz wurde geladen.</translation>
    </message>
    <message>
        <source>Loaded: %1; not in the file: %2.</source>
        <translation>Geladen: %1; nicht in der Datei: %2.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Stopped by the user; %1.</source>
        <translation>Vom Benutzer angehalten; %1.</translation>
    </message>
    <message>
        <source>Stopped by the user; %1</source>
        <translation>Vom Benutzer angehalten; %1</translation>
    </message>
    <message>
        <source>There are no memory slots to save: none has been read from the receiver or opened from a file. Nothing was written.</source>
        <translation>Es gibt keine Speicherplätze zu speichern: Keiner wurde aus dem Empfänger gelesen oder aus einer Datei geöffnet. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Slot %1 was not answered; %2.</source>
        <translation>Speicherplatz %1 wurde nicht beantwortet; %2.</translation>
    </message>
    <message>
        <source>it holds more than the %1 bytes of 63 slots (%2 bytes); it is no memory-slot file</source>
        <translation>sie enthält mehr als die %1 Bytes von 63 Speicherplätzen (%2 Bytes); sie ist keine Speicherplatz-Datei</translation>
    </message>
    <message>
        <source>The receiver left %1 slot requests in a row unanswered; the read was stopped. %2</source>
        <translation>Der Empfänger hat %1 Anfragen nach Speicherplätzen nacheinander nicht beantwortet; das Lesen wurde beendet. %2</translation>
    </message>
</context>
<context>
    <name>Spectrogram</name>
    <message>
        <source>the file holds no samples</source>
        <translation>die Datei enthält keine Abtastwerte</translation>
    </message>
    <message>
        <source>cannot read the samples: %1</source>
        <translation>die Abtastwerte können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>FFT size %1: a power of two from %2 to %3 is needed</source>
        <translation>FFT-Länge %1: eine Zweierpotenz von %2 bis %3 ist nötig</translation>
    </message>
    <message>
        <source>the file holds only %1 frames; a spectrogram needs at least %2</source>
        <translation>die Datei enthält nur %1 Frames; ein Spektrogramm braucht mindestens %2</translation>
    </message>
    <message>
        <source>sample rate 0</source>
        <translation>Abtastrate 0</translation>
    </message>
</context>
<context>
    <name>SpectrogramPoint</name>
    <message>
        <source>%1 MHz</source>
        <translation>%1 MHz</translation>
    </message>
    <message>
        <source>%1%2 kHz</source>
        <translation>%1%2 kHz</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 dBFS</source>
        <translation>%1 dBFS</translation>
    </message>
    <message>
        <source>silence</source>
        <translation>Stille</translation>
    </message>
</context>
<context>
    <name>Spectrum</name>
    <message>
        <source>keine Audio-Device</source>
        <translation>kein Audiogerät</translation>
    </message>
    <message>
        <source>kein Audio-Device</source>
        <translation>kein Audiogerät</translation>
    </message>
</context>
<context>
    <name>StatusProbe</name>
    <message>
        <source>The receiver answered the synchronization with code %1.</source>
        <translation>Der Empfänger hat die Synchronisierung mit Code %1 beantwortet.</translation>
    </message>
</context>
<context>
    <name>StdoutSink</name>
    <message>
        <source>stopped by Ctrl+C</source>
        <translation>mit Strg+C abgebrochen</translation>
    </message>
</context>
<context>
    <name>ToolTips</name>
    <message>
        <source>Ticked while the link to the receiver is up.</source>
        <translation>Angehakt, solange die Verbindung zum Empfänger steht.</translation>
    </message>
    <message>
        <source>The receiver&apos;s LAN driver and software versions, read after every connection.</source>
        <translation>Die Versionen von LAN-Treiber und Software des Empfängers, nach jeder Verbindung gelesen.</translation>
    </message>
    <message>
        <source>Install a receiver software image (*.KWF).</source>
        <translation>Ein Empfänger-Software-Image installieren (*.KWF).</translation>
    </message>
    <message>
        <source>Install a LAN driver image (*.BIN).</source>
        <translation>Ein LAN-Treiber-Image installieren (*.BIN).</translation>
    </message>
    <message>
        <source>Install a firmware image (*.BIN).</source>
        <translation>Ein Firmware-Image installieren (*.BIN).</translation>
    </message>
    <message>
        <source>Choose the image to install. A .KWF or .BIN file dropped on the page is taken the same way.</source>
        <translation>Das zu installierende Image wählen. Eine auf die Seite gezogene .KWF- oder .BIN-Datei wird ebenso übernommen.</translation>
    </message>
    <message>
        <source>Install the chosen image. It cannot be stopped half-way: a receiver left with half an image may not start.</source>
        <translation>Das gewählte Image installieren. Es lässt sich nicht mittendrin anhalten: ein Empfänger mit einem halben Image startet womöglich nicht.</translation>
    </message>
    <message>
        <source>Ask the receiver again which image it runs, and its versions.</source>
        <translation>Den Empfänger erneut fragen, welches Image er ausführt, und nach seinen Versionen.</translation>
    </message>
    <message>
        <source>The receiver runs its factory image (it answers so).</source>
        <translation>Der Empfänger führt sein Werks-Image aus (so antwortet er).</translation>
    </message>
    <message>
        <source>The receiver runs its receiver software (it answers so).</source>
        <translation>Der Empfänger führt seine Empfänger-Software aus (so antwortet er).</translation>
    </message>
    <message>
        <source>How much of the image has been sent.</source>
        <translation>Wie viel vom Image gesendet ist.</translation>
    </message>
    <message>
        <source>First column of the area on the receiver&apos;s screen.</source>
        <translation>Erste Spalte des Bereichs auf dem Empfängerbildschirm.</translation>
    </message>
    <message>
        <source>First row of the area on the receiver&apos;s screen.</source>
        <translation>Erste Zeile des Bereichs auf dem Empfängerbildschirm.</translation>
    </message>
    <message>
        <source>Width of the area, in columns.</source>
        <translation>Breite des Bereichs, in Spalten.</translation>
    </message>
    <message>
        <source>Height of the area, in rows.</source>
        <translation>Höhe des Bereichs, in Zeilen.</translation>
    </message>
    <message>
        <source>The whole screen of a VGA receiver: 640 x 480.</source>
        <translation>Der ganze Bildschirm eines VGA-Empfängers: 640 x 480.</translation>
    </message>
    <message>
        <source>The whole screen of a WVGA receiver: 800 x 480.</source>
        <translation>Der ganze Bildschirm eines WVGA-Empfängers: 800 x 480.</translation>
    </message>
    <message>
        <source>The diagram of a VGA receiver: 520 x 387 from row 93.</source>
        <translation>Das Diagramm eines VGA-Empfängers: 520 x 387 ab Zeile 93.</translation>
    </message>
    <message>
        <source>The diagram of a WVGA receiver: 648 x 387 from row 93.</source>
        <translation>Das Diagramm eines WVGA-Empfängers: 648 x 387 ab Zeile 93.</translation>
    </message>
    <message>
        <source>Colour of the frame around the picture. Click to choose another.</source>
        <translation>Farbe des Rahmens um das Bild. Klicken, um eine andere zu wählen.</translation>
    </message>
    <message>
        <source>Copy the area of the receiver&apos;s screen once.</source>
        <translation>Den Bereich des Empfängerbildschirms einmal kopieren.</translation>
    </message>
    <message>
        <source>Stop the scan, or the live screen, after the column on its way.</source>
        <translation>Die Kopie oder das Live-Bild nach der Spalte anhalten, die unterwegs ist.</translation>
    </message>
    <message>
        <source>Put the whole picture on the clipboard.</source>
        <translation>Das ganze Bild in die Zwischenablage legen.</translation>
    </message>
    <message>
        <source>How much of the area has arrived.</source>
        <translation>Wie viel vom Bereich angekommen ist.</translation>
    </message>
    <message>
        <source>Scan the area again and again, as fast as the link allows, and show each picture once it is complete.</source>
        <translation>Den Bereich immer wieder kopieren, so schnell die Verbindung es erlaubt, und jedes Bild zeigen, sobald es vollständig ist.</translation>
    </message>
    <message>
        <source>Pause of the live screen between two pictures.</source>
        <translation>Pause des Live-Bilds zwischen zwei Bildern.</translation>
    </message>
    <message>
        <source>Keep every picture of the live screen as a numbered PNG file with its time.</source>
        <translation>Jedes Bild des Live-Bilds als nummerierte PNG-Datei mit seiner Zeit behalten.</translation>
    </message>
    <message>
        <source>Choose the folder for recorded pictures.</source>
        <translation>Den Ordner für aufgezeichnete Bilder wählen.</translation>
    </message>
    <message>
        <source>Read the list of recordings from the receiver.</source>
        <translation>Die Liste der Aufnahmen vom Empfänger lesen.</translation>
    </message>
    <message>
        <source>Copy the chosen recording into the folder chosen below.</source>
        <translation>Die gewählte Aufnahme in den unten gewählten Ordner kopieren.</translation>
    </message>
    <message>
        <source>Send the .HEX file chosen in the file list to the receiver.</source>
        <translation>Die in der Dateiliste gewählte .HEX-Datei an den Empfänger senden.</translation>
    </message>
    <message>
        <source>Sample type of the SigMF data file.</source>
        <translation>Sample-Typ der SigMF-Datendatei.</translation>
    </message>
    <message>
        <source>The folder that copies go into.</source>
        <translation>Der Ordner, in den kopiert wird.</translation>
    </message>
    <message>
        <source>The files in that folder. Choose a WAV file to see its spectrogram, or drop a WAV or SigMF file on the page.</source>
        <translation>Die Dateien in diesem Ordner. Eine WAV-Datei wählen, um ihr Spektrogramm zu sehen, oder eine WAV- oder SigMF-Datei auf die Seite ziehen.</translation>
    </message>
    <message>
        <source>How much of the recording, or of the upload, has arrived.</source>
        <translation>Wie viel von der Aufnahme oder vom Upload angekommen ist.</translation>
    </message>
</context>
<context>
    <name>UpdateReport</name>
    <message>
        <source>VKT Software</source>
        <translation>VKT Software</translation>
    </message>
    <message>
        <source>LAN Driver</source>
        <translation>LAN-Treiber</translation>
    </message>
    <message>
        <source>TQM/HBX Firmware</source>
        <translation>TQM/HBX-Firmware</translation>
    </message>
    <message>
        <source>%1, %2 bytes in %3 packets</source>
        <translation>%1, %2 Bytes in %3 Paketen</translation>
    </message>
    <message>
        <source>It stopped before the erase: the receiver&apos;s memory was not erased.</source>
        <translation>Abbruch vor dem Löschen: der Speicher des Empfängers wurde nicht gelöscht.</translation>
    </message>
    <message>
        <source>It stopped during the erase: nothing of the file was sent.</source>
        <translation>Abbruch während des Löschens: nichts von der Datei wurde gesendet.</translation>
    </message>
    <message>
        <source>It stopped after the erase, at packet %1 of %2.</source>
        <translation>Abbruch nach dem Löschen, bei Paket %1 von %2.</translation>
    </message>
    <message>
        <source>The receiver did not tell its versions after the update.</source>
        <translation>Der Empfänger hat nach dem Update seine Versionen nicht gemeldet.</translation>
    </message>
    <message>
        <source>Versions after the update: %1</source>
        <translation>Versionen nach dem Update: %1</translation>
    </message>
    <message>
        <source>The versions did not change: %1</source>
        <translation>Die Versionen haben sich nicht geändert: %1</translation>
    </message>
    <message>
        <source>SHA-256 of the image: %1</source>
        <translation>SHA-256 des Abbilds: %1</translation>
    </message>
</context>
<context>
    <name>UpdateStart</name>
    <message>
        <source>The file name &quot;%1&quot; is too short: its version is read from characters 9 and 10!</source>
        <translation>Der Dateiname &quot;%1&quot; ist zu kurz: Seine Version steht in den Zeichen 9 und 10!</translation>
    </message>
    <message>
        <source>The file name &quot;%1&quot; has no version digit at character 10!</source>
        <translation>Der Dateiname &quot;%1&quot; hat an Zeichen 10 keine Versionsziffer!</translation>
    </message>
    <message>
        <source>The versions of the device are not known: please synchronize first!</source>
        <translation>Die Versionen des Geräts sind nicht bekannt: Bitte zuerst synchronisieren!</translation>
    </message>
    <message>
        <source>The software version of the device (%1) has no decimal digit at character 21!</source>
        <translation>Die Softwareversion des Geräts (%1) hat an Zeichen 21 keine Dezimalziffer!</translation>
    </message>
    <message>
        <source>File contains older firmware than installed, do you really want to install the old version (could drive the Duvuri unaccessible)?</source>
        <translation>Die Datei enthält ältere Firmware als die installierte. Soll die alte Version wirklich installiert werden (das könnte den Duvuri unerreichbar machen)?</translation>
    </message>
    <message>
        <source>File contains old firmware not compatible with newer LAN driver, please install firmware Vx09 or higher! Continue?</source>
        <translation>Die Datei enthält alte Firmware, die nicht zum neueren LAN-Treiber passt; bitte Firmware Vx09 oder höher installieren! Fortfahren?</translation>
    </message>
    <message>
        <source>Firmware is not compatible with old LAN driver, please install LAN driver V03 or higher first! Continue?</source>
        <translation>Die Firmware passt nicht zum alten LAN-Treiber; bitte zuerst LAN-Treiber V03 oder höher installieren! Fortfahren?</translation>
    </message>
    <message>
        <source>No connection or file available!</source>
        <translation>Keine Verbindung oder keine Datei vorhanden!</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>No Target selected!</source>
        <translation>Kein Ziel ausgewählt!</translation>
    </message>
    <message>
        <source>No  *.KWF File!</source>
        <translation>Keine *.KWF-Datei!</translation>
    </message>
    <message>
        <source>No  *.BIN File!</source>
        <translation>Keine *.BIN-Datei!</translation>
    </message>
    <message>
        <source>The update would start: %1. Nothing was sent to the receiver.</source>
        <translation>Das Update würde starten: %1. Nichts wurde an den Empfänger gesendet.</translation>
    </message>
</context>
<context>
    <name>WavFile</name>
    <message>
        <source>cannot read the file</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>too short for a WAV file</source>
        <translation>zu kurz für eine WAV-Datei</translation>
    </message>
    <message>
        <source>not a WAV file</source>
        <translation>keine WAV-Datei</translation>
    </message>
    <message>
        <source>truncated ds64 chunk</source>
        <translation>ds64-Block abgeschnitten</translation>
    </message>
    <message>
        <source>truncated format chunk</source>
        <translation>Format-Block abgeschnitten</translation>
    </message>
    <message>
        <source>not PCM audio (format %1)</source>
        <translation>kein PCM-Audio (Format %1)</translation>
    </message>
    <message>
        <source>sample data before the format chunk</source>
        <translation>Abtastwerte vor dem Format-Block</translation>
    </message>
    <message>
        <source>%1 channels; the recordings have 2 (I and Q)</source>
        <translation>%1 Kanäle; die Aufnahmen haben 2 (I und Q)</translation>
    </message>
    <message>
        <source>%1-bit samples; 16, 24 or 32 expected</source>
        <translation>%1-Bit-Abtastwerte; 16, 24 oder 32 erwartet</translation>
    </message>
    <message>
        <source>sample rate 0</source>
        <translation>Abtastrate 0</translation>
    </message>
    <message>
        <source>no sample data</source>
        <translation>keine Abtastwerte</translation>
    </message>
    <message>
        <source>no format chunk</source>
        <translation>kein Format-Block</translation>
    </message>
    <message>
        <source>%1 is cut short: its header promises %2 frames, the file holds %3; only those are used</source>
        <translation>%1 ist abgeschnitten: der Kopf verspricht %2 Frames, die Datei enthält %3; nur diese werden verwendet</translation>
    </message>
    <message>
        <source>%1: its header gives a data size of 0 (a copy whose header was never finished); the %2 frames that follow it are used</source>
        <translation>%1: ihr Kopf nennt eine Datengröße von 0 (eine Kopie, deren Kopf nie fertiggestellt wurde); die %2 Frames, die ihm folgen, werden verwendet</translation>
    </message>
</context>
<context>
    <name>i18n</name>
    <message>
        <source>unknown language %1: use en, de or C</source>
        <translation>unbekannte Sprache %1: en, de oder C angeben</translation>
    </message>
</context>
<context>
    <name>vkt::DisplayPage</name>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>W:</source>
        <translation>B:</translation>
    </message>
    <message>
        <source>H:</source>
        <translation>H:</translation>
    </message>
    <message>
        <source>Full VGA</source>
        <translation>VGA ganz</translation>
    </message>
    <message>
        <source>Full WVGA</source>
        <translation>WVGA ganz</translation>
    </message>
    <message>
        <source>Diagram VGA</source>
        <translation>VGA Diagramm</translation>
    </message>
    <message>
        <source>Diagram WVGA</source>
        <translation>WVGA Diagramm</translation>
    </message>
    <message>
        <source>Frame:</source>
        <translation>Rahmen:</translation>
    </message>
    <message>
        <source>Column:</source>
        <translation>Spalte:</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Einlesen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>To Clipboard</source>
        <translation>In die Zwischenablage</translation>
    </message>
    <message>
        <source>Bilddatei (*.BMP)</source>
        <translation>Bilddatei (*.BMP)</translation>
    </message>
    <message>
        <source>Frame colour</source>
        <translation>Rahmenfarbe</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard.</source>
        <translation>Bild in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>Bitmap saved</source>
        <translation>Bitmap gespeichert</translation>
    </message>
</context>
<context>
    <name>vkt::HistoryModel</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1
Click to open its folder.</source>
        <translation>%1
Klicken öffnet den Ordner.</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Took</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Was</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>vkt::HistoryPane</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>vkt::InfoDialog</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Interfaceprogramm für VKT30/31</source>
        <translation>Interfaceprogramm für VKT30/31</translation>
    </message>
    <message>
        <source>vktlink project
PC interface for the VKT30/VKT31 receivers</source>
        <translation>Projekt vktlink
PC-Schnittstelle für die Empfänger VKT30/VKT31</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>vkt::LiveControls</name>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Pause:</source>
        <translation>Pause:</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufzeichnen</translation>
    </message>
    <message>
        <source>Folder for recorded pictures</source>
        <translation>Ordner für aufgezeichnete Bilder</translation>
    </message>
    <message>
        <source>Recording into %1</source>
        <translation>Aufzeichnung nach %1</translation>
    </message>
    <message>
        <source>Pictures: %1</source>
        <translation>Bilder: %1</translation>
    </message>
    <message>
        <source>%1 a second</source>
        <translation>%1 pro Sekunde</translation>
    </message>
    <message>
        <source>%1 recorded</source>
        <translation>%1 aufgezeichnet</translation>
    </message>
</context>
<context>
    <name>vkt::MainWindow</name>
    <message>
        <source>WLAN Interface to VKT 30/31</source>
        <translation>WLAN-Schnittstelle zum VKT 30/31</translation>
    </message>
    <message>
        <source>Update Software</source>
        <translation>Software-Update</translation>
    </message>
    <message>
        <source>Display Copy</source>
        <translation>Displaykopie</translation>
    </message>
    <message>
        <source>VKT17E</source>
        <translation>VKT17E</translation>
    </message>
    <message>
        <source>Speicherplätze</source>
        <translation>Speicherplätze</translation>
    </message>
    <message>
        <source>Recorder</source>
        <translation>Rekorder</translation>
    </message>
    <message>
        <source>WLAN Access to Device:</source>
        <translation>WLAN-Zugang zum Gerät:</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <translation>&amp;Schnittstelle</translation>
    </message>
    <message>
        <source>Find &amp;WLAN Connection</source>
        <translation>&amp;WLAN-Verbindung suchen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Close application?</source>
        <translation>Programm beenden?</translation>
    </message>
    <message>
        <source>%1 is running.</source>
        <translation>%1 läuft.</translation>
    </message>
    <message>
        <source>%1 are running.</source>
        <translation>%1 laufen.</translation>
    </message>
    <message>
        <source>Stopping it now can leave the receiver unusable.</source>
        <translation>Ein Abbruch jetzt kann den Empfänger unbrauchbar machen.</translation>
    </message>
    <message>
        <source>Close the application anyway?</source>
        <translation>Programm trotzdem beenden?</translation>
    </message>
    <message>
        <source>Close the application and stop it?</source>
        <translation>Programm beenden und den Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>The receiver is looked for at %1, port %2.</source>
        <translation>Der Empfänger wird unter %1, Port %2 gesucht.</translation>
    </message>
    <message>
        <source>Another program has taken the receiver. Trying again in %1 s.</source>
        <translation>Ein anderes Programm hat den Empfänger übernommen. Neuer Versuch in %1 s.</translation>
    </message>
    <message>
        <source>No receiver at %1. Join its WLAN, then use Interface &gt; Find WLAN Connection.</source>
        <translation>Kein Empfänger unter %1. Mit seinem WLAN verbinden, dann Schnittstelle &gt; WLAN-Verbindung suchen wählen.</translation>
    </message>
    <message>
        <source>Another program has taken the receiver. Trying again now.</source>
        <translation>Ein anderes Programm hat den Empfänger übernommen. Neuer Versuch läuft.</translation>
    </message>
    <message>
        <source>The connection to the receiver was lost. Connecting again…</source>
        <translation>Die Verbindung zum Empfänger ist abgebrochen. Neue Verbindung wird aufgebaut…</translation>
    </message>
    <message>
        <source>The receiver no longer answers. Connecting again…</source>
        <translation>Der Empfänger antwortet nicht mehr. Neue Verbindung wird aufgebaut…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>Find WLAN Connection</source>
        <translation>WLAN-Verbindung suchen</translation>
    </message>
    <message>
        <source>Connected to %1.</source>
        <translation>Verbunden mit %1.</translation>
    </message>
    <message>
        <source>No receiver at %1.</source>
        <translation>Kein Empfänger unter %1.</translation>
    </message>
</context>
<context>
    <name>vkt::MemoryPage</name>
    <message>
        <source>Datei:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Speicherplätze:</source>
        <translation>Speicherplätze:</translation>
    </message>
    <message>
        <source>Laden vom VKT33</source>
        <translation>Laden vom VKT33</translation>
    </message>
    <message>
        <source>Bytes:</source>
        <translation>Bytes:</translation>
    </message>
    <message>
        <source>Speichern im VKT33</source>
        <translation>Speichern im VKT33</translation>
    </message>
    <message>
        <source>Alles Löschen</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Memory file *.Mem|*.Mem</source>
        <translation>Speicherplatz-Datei *.Mem|*.Mem</translation>
    </message>
    <message>
        <source>Speicherplatz-Datei (*.Mem)</source>
        <translation>Speicherplatz-Datei (*.Mem)</translation>
    </message>
    <message>
        <source>Slot file opened</source>
        <translation>Speicherplatz-Datei geöffnet</translation>
    </message>
    <message>
        <source>%1 was not opened.</source>
        <translation>%1 wurde nicht geöffnet.</translation>
    </message>
    <message>
        <source>Slot file saved</source>
        <translation>Speicherplatz-Datei gespeichert</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>Slots read from the receiver</source>
        <translation>Speicherplätze vom Empfänger gelesen</translation>
    </message>
    <message>
        <source>%1 of %2 slots.</source>
        <translation>%1 von %2 Speicherplätzen.</translation>
    </message>
    <message>
        <source>Slots written to the receiver</source>
        <translation>Speicherplätze in den Empfänger geschrieben</translation>
    </message>
    <message>
        <source>Slots cleared on the receiver</source>
        <translation>Speicherplätze im Empfänger gelöscht</translation>
    </message>
</context>
<context>
    <name>vkt::ProgressNote</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 of %2 columns</source>
        <translation>%1 von %2 Spalten</translation>
    </message>
    <message>
        <source>%1 of %2 slots</source>
        <translation>%1 von %2 Speicherplätzen</translation>
    </message>
</context>
<context>
    <name>vkt::RecorderPage</name>
    <message>
        <source>Load List</source>
        <translation>Liste laden</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Datei kopieren</translation>
    </message>
    <message>
        <source>Decompress to WAV</source>
        <translation>Als WAV entpacken</translation>
    </message>
    <message>
        <source>Swap L/R (Invert Spectrum)</source>
        <translation>L/R tauschen (Spektrum umkehren)</translation>
    </message>
    <message>
        <source>Compression Rate:</source>
        <translation>Kompressionsrate:</translation>
    </message>
    <message>
        <source>Upload File</source>
        <translation>Datei hochladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Also save SigMF (for SDR software)</source>
        <translation>Auch SigMF speichern (für SDR-Software)</translation>
    </message>
    <message>
        <source>Writes NAME.sigmf-data and NAME.sigmf-meta beside every decoded WAV file.</source>
        <translation>Schreibt NAME.sigmf-data und NAME.sigmf-meta neben jede dekodierte WAV-Datei.</translation>
    </message>
    <message>
        <source>Choose a WAV file to see its spectrogram.</source>
        <translation>Eine WAV-Datei wählen, um ihr Spektrogramm zu sehen.</translation>
    </message>
    <message>
        <source>No spectrogram: %1</source>
        <translation>Kein Spektrogramm: %1</translation>
    </message>
    <message>
        <source>SigMF not saved: %1</source>
        <translation>SigMF nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Computing the spectrogram ...</source>
        <translation>Das Spektrogramm wird berechnet ...</translation>
    </message>
    <message>
        <source>%1 to %2 MHz</source>
        <translation>%1 bis %2 MHz</translation>
    </message>
    <message>
        <source>centre ±%1 kHz</source>
        <translation>Mitte ±%1 kHz</translation>
    </message>
    <message>
        <source>%1, %2 s: frequency across, time down</source>
        <translation>%1, %2 s: Frequenz nach rechts, Zeit nach unten</translation>
    </message>
    <message>
        <source>cf32_le: 32-bit floats, read by SDR programs; ci16_le: the top 16 bits of each sample; ci32_le: 32-bit integers, every bit.</source>
        <translation>cf32_le: 32-Bit-Gleitkommazahlen, von SDR-Programmen gelesen; ci16_le: die oberen 16 Bit jedes Abtastwerts; ci32_le: 32-Bit-Ganzzahlen, jedes Bit.</translation>
    </message>
    <message>
        <source>cf32_le (float)</source>
        <translation>cf32_le (Gleitkomma)</translation>
    </message>
    <message>
        <source>ci16_le (16 bit)</source>
        <translation>ci16_le (16 Bit)</translation>
    </message>
    <message>
        <source>ci32_le (32 bit)</source>
        <translation>ci32_le (32 Bit)</translation>
    </message>
    <message>
        <source>This recording holds raw data: it is saved as a .HEX file.</source>
        <translation>Diese Aufnahme enthält Rohdaten: Sie wird als .HEX-Datei gespeichert.</translation>
    </message>
</context>
<context>
    <name>vkt::Session</name>
    <message>
        <source>Access Point VKT3x not found!</source>
        <translation>Access Point VKT3x nicht gefunden!</translation>
    </message>
    <message>
        <source>Timeout: Device doesn&apos;t respond!</source>
        <translation>Zeitüberschreitung: Das Gerät antwortet nicht!</translation>
    </message>
    <message>
        <source>Error on reading!</source>
        <translation>Fehler beim Lesen!</translation>
    </message>
    <message>
        <source>The connection to the receiver was lost.</source>
        <translation>Die Verbindung zum Empfänger ist abgebrochen.</translation>
    </message>
</context>
<context>
    <name>vkt::SpectrogramLabel</name>
    <message>
        <source>Point at the spectrogram to read frequency, time and level; click to open it full size.</source>
        <translation>Auf das Spektrogramm zeigen, um Frequenz, Zeit und Pegel zu lesen; Klicken öffnet es in voller Größe.</translation>
    </message>
</context>
<context>
    <name>vkt::SpectrumPage</name>
    <message>
        <source>Sample: 0</source>
        <translation>Abtastwert: 0</translation>
    </message>
    <message>
        <source>Samplerate: 0</source>
        <translation>Abtastrate: 0</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Spektrum mit Messgenauigkeit</source>
        <translation>Spektrum mit Messgenauigkeit</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Verwendung möglich</source>
        <translation>Verwendung möglich</translation>
    </message>
</context>
<context>
    <name>vkt::StreamFile</name>
    <message>
        <source>Unsupported open mode</source>
        <translation>Nicht unterstützter Öffnungsmodus</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>Not open</source>
        <translation>Nicht geöffnet</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
</context>
<context>
    <name>vkt::UpdatePage</name>
    <message>
        <source>Update Firmware</source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <source>VKT Software</source>
        <translation>VKT-Software</translation>
    </message>
    <message>
        <source>LAN Driver</source>
        <translation>LAN-Treiber</translation>
    </message>
    <message>
        <source>TQM/HBX Firmware</source>
        <translation>TQM/HBX-Firmware</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Bytes sent:</source>
        <translation>Gesendete Bytes:</translation>
    </message>
    <message>
        <source>Factory Image active</source>
        <translation>Werks-Image aktiv</translation>
    </message>
    <message>
        <source>VKT Software active</source>
        <translation>VKT-Software aktiv</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Synchronisieren</translation>
    </message>
    <message>
        <source>Duvuri Software *.Kwf|*.Kwf</source>
        <translation>Duvuri-Software *.Kwf|*.Kwf</translation>
    </message>
    <message>
        <source>LAN Driver *.Bin|*.Bin</source>
        <translation>LAN-Treiber *.Bin|*.Bin</translation>
    </message>
    <message>
        <source>TQM/HBX Firmware *.Bin|*.Bin</source>
        <translation>TQM/HBX-Firmware *.Bin|*.Bin</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Start sends: %1</source>
        <translation>Start sendet: %1</translation>
    </message>
</context>
<context>
    <name>vkt::UpdateTransfer</name>
    <message>
        <source>Clearing memory:</source>
        <translation>Speicher wird gelöscht:</translation>
    </message>
    <message>
        <source>Bytes sent:</source>
        <translation>Gesendete Bytes:</translation>
    </message>
    <message>
        <source>File cannot be loaded into VKT!</source>
        <translation>Die Datei kann nicht in den VKT geladen werden!</translation>
    </message>
    <message>
        <source>File transfer finished successfully!</source>
        <translation>Dateiübertragung erfolgreich beendet!</translation>
    </message>
    <message>
        <source>Connection to the device lost: File cannot be loaded into VKT!</source>
        <translation>Verbindung zum Gerät verloren: Die Datei kann nicht in den VKT geladen werden!</translation>
    </message>
    <message>
        <source>The file is empty: nothing to load into VKT!</source>
        <translation>Die Datei ist leer: Nichts in den VKT zu laden!</translation>
    </message>
    <message>
        <source>The file is too large for VKT (4 GiB at most)!</source>
        <translation>Die Datei ist zu groß für den VKT (höchstens 4 GiB)!</translation>
    </message>
    <message>
        <source>The transfer was stopped: the receiver may not start until the file is loaded again.</source>
        <translation>Die Übertragung wurde angehalten: Der Empfänger startet womöglich erst wieder, wenn die Datei neu geladen ist.</translation>
    </message>
</context>
<context>
    <name>vktctl</name>
    <message>
        <source>[answered Yes]</source>
        <translation>[mit Ja beantwortet]</translation>
    </message>
    <message>
        <source>[answered No]</source>
        <translation>[mit Nein beantwortet]</translation>
    </message>
    <message>
        <source>Receiver not reachable at %1:%2</source>
        <translation>Empfänger unter %1:%2 nicht erreichbar</translation>
    </message>
    <message>
        <source>--flags takes a format byte 0..255, decimal or 0x-hex, not %1</source>
        <translation>--flags erwartet ein Formatbyte 0..255, dezimal oder 0x-hex, nicht %1</translation>
    </message>
    <message>
        <source>decode: cannot read %1: %2</source>
        <translation>decode: %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>decode: %1 is larger than any recording can be</source>
        <translation>decode: %1 ist größer, als eine Aufnahme sein kann</translation>
    </message>
    <message>
        <source>decode: format byte 0x%1 names no known layout; decoding it as audio at %2 samples/s</source>
        <translation>decode: Formatbyte 0x%1 nennt kein bekanntes Format; es wird als Audio mit %2 Abtastwerten/s dekodiert</translation>
    </message>
    <message>
        <source>decode: cannot write %1: %2</source>
        <translation>decode: %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>decode</source>
        <translation>Dekodieren</translation>
    </message>
    <message>
        <source>decode: %1 bytes after the last whole block of %2 bytes were left over</source>
        <translation>decode: %1 Bytes nach dem letzten ganzen Block von %2 Bytes blieben übrig</translation>
    </message>
    <message>
        <source>decode: format byte 0x%1 sets both layout bits 2 and 0; bit 0 was ignored</source>
        <translation>decode: Formatbyte 0x%1 setzt beide Formatbits 2 und 0; Bit 0 wurde übergangen</translation>
    </message>
    <message>
        <source>bitmap</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>raw words</source>
        <translation>Rohdaten-Wörter</translation>
    </message>
    <message>
        <source>%1: %2 blocks decoded, %3</source>
        <translation>%1: %2 Blöcke dekodiert, %3</translation>
    </message>
    <message>
        <source>give ROW or --all, one of them</source>
        <translation>ROW oder --all angeben, eines von beiden</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Column: %1 of %2</source>
        <translation>Spalte: %1 von %2</translation>
    </message>
    <message>
        <source>-o FILE.bmp is required</source>
        <translation>-o FILE.bmp ist nötig</translation>
    </message>
    <message>
        <source>unknown preset %1</source>
        <translation>unbekannte Voreinstellung %1</translation>
    </message>
    <message>
        <source>--area takes four whole numbers X,Y,W,H, not %1</source>
        <translation>--area erwartet vier ganze Zahlen X,Y,W,H, nicht %1</translation>
    </message>
    <message>
        <source>--frame takes a colour RRGGBB in hexadecimal, not %1</source>
        <translation>--frame erwartet eine Farbe RRGGBB hexadezimal, nicht %1</translation>
    </message>
    <message>
        <source>scan: cannot write %1: %2</source>
        <translation>scan: %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Bytes: %1</source>
        <translation>Bytes: %1</translation>
    </message>
    <message>
        <source>%1 slots read into %2</source>
        <translation>%1 Speicherplätze in %2 gelesen</translation>
    </message>
    <message>
        <source>%1 is not a complete memory-slot file; nothing was sent.</source>
        <translation>%1 ist keine vollständige Speicherplatz-Datei; nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>%1 slots written from %2</source>
        <translation>%1 Speicherplätze aus %2 geschrieben</translation>
    </message>
    <message>
        <source>%1 slots cleared</source>
        <translation>%1 Speicherplätze gelöscht</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>unbekannte Aktion %1</translation>
    </message>
    <message>
        <source>wrong arguments for %1</source>
        <translation>falsche Argumente für %1</translation>
    </message>
    <message>
        <source>slots read: no such folder for %1</source>
        <translation>slots read: Ordner für %1 nicht vorhanden</translation>
    </message>
    <message>
        <source>Bytes sent:</source>
        <translation>Gesendete Bytes:</translation>
    </message>
    <message>
        <source>unknown target: %1</source>
        <translation>unbekanntes Ziel: %1</translation>
    </message>
    <message>
        <source>The receiver did not answer the synchronization.</source>
        <translation>Der Empfänger hat auf die Synchronisation nicht geantwortet.</translation>
    </message>
    <message>
        <source>Uploading %1</source>
        <translation>%1 wird hochgeladen</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>diese Hilfe zeigen</translation>
    </message>
    <message>
        <source>receiver address (env VKT_HOST; default %1)</source>
        <translation>Adresse des Empfängers (Umgebung VKT_HOST; Vorgabe %1)</translation>
    </message>
    <message>
        <source>receiver TCP port (env VKT_PORT; default %1)</source>
        <translation>TCP-Port des Empfängers (Umgebung VKT_PORT; Vorgabe %1)</translation>
    </message>
    <message>
        <source>no progress line (it is shown only when stderr is a terminal,
or on any stderr with VKT_PROGRESS=1)</source>
        <translation>keine Fortschrittszeile (sie erscheint nur, wenn stderr ein Terminal ist,
oder auf jedem stderr mit VKT_PROGRESS=1)</translation>
    </message>
    <message>
        <source>run against the built-in receiver emulator on loopback</source>
        <translation>mit dem eingebauten Empfänger-Emulator auf Loopback arbeiten</translation>
    </message>
    <message>
        <source>append a timestamped hex log of every command and frame to FILE</source>
        <translation>ein Hex-Protokoll jedes Befehls und Frames mit Zeitstempeln an FILE anhängen</translation>
    </message>
    <message>
        <source>language of the texts: en English, de German, C the program&apos;s own
(default: from LC_ALL, LC_MESSAGES or LANG)</source>
        <translation>Sprache der Texte: en Englisch, de Deutsch, C die eigenen Texte des Programms
(Vorgabe: aus LC_ALL, LC_MESSAGES oder LANG)</translation>
    </message>
    <message>
        <source>show this help; after a command, the command&apos;s help</source>
        <translation>diese Hilfe zeigen; nach einem Befehl die Hilfe des Befehls</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>die Version zeigen</translation>
    </message>
    <message>
        <source>Probe which image the receiver runs and read its versions.</source>
        <translation>Abfragen, welches Image der Empfänger ausführt, und seine Versionen lesen.</translation>
    </message>
    <message>
        <source>Install a receiver software image, a LAN driver or a firmware image.</source>
        <translation>Ein Software-Image des Empfängers, einen LAN-Treiber oder ein Firmware-Image installieren.</translation>
    </message>
    <message>
        <source>the image: *.KWF for software, *.BIN for the LAN driver or firmware</source>
        <translation>das Image: *.KWF für Software, *.BIN für LAN-Treiber oder Firmware</translation>
    </message>
    <message>
        <source>what FILE is</source>
        <translation>was FILE ist</translation>
    </message>
    <message>
        <source>answer Yes to the version questions (otherwise they are answered No)</source>
        <translation>die Versionsfragen mit Ja beantworten (sonst werden sie mit Nein beantwortet)</translation>
    </message>
    <message>
        <source>Load the list of recordings: one line per entry, &lt;row&gt;&lt;TAB&gt;&lt;entry&gt;.</source>
        <translation>Die Liste der Aufnahmen laden: eine Zeile je Eintrag, &lt;Zeile&gt;&lt;TAB&gt;&lt;Eintrag&gt;.</translation>
    </message>
    <message>
        <source>Rows count from 0. Control characters in an entry are printed as escapes.</source>
        <translation>Zeilen zählen ab 0. Steuerzeichen in einem Eintrag werden als Escape-Folgen ausgegeben.</translation>
    </message>
    <message>
        <source>Copy recordings into files, decoded or raw.</source>
        <translation>Aufnahmen in Dateien kopieren, dekodiert oder roh.</translation>
    </message>
    <message>
        <source>the recording&apos;s row in `vktctl list`</source>
        <translation>die Zeile der Aufnahme in `vktctl list`</translation>
    </message>
    <message>
        <source>every row</source>
        <translation>jede Zeile</translation>
    </message>
    <message>
        <source>target folder (default: the current folder)</source>
        <translation>Zielordner (Vorgabe: der aktuelle Ordner)</translation>
    </message>
    <message>
        <source>save the raw data, undecoded (.HEX)</source>
        <translation>die Rohdaten undekodiert speichern (.HEX)</translation>
    </message>
    <message>
        <source>swap left and right</source>
        <translation>links und rechts tauschen</translation>
    </message>
    <message>
        <source>replace existing files (otherwise they are kept, exit 1)</source>
        <translation>vorhandene Dateien ersetzen (sonst bleiben sie erhalten, Exit 1)</translation>
    </message>
    <message>
        <source>Upload a .HEX file to the receiver.</source>
        <translation>Eine .HEX-Datei zum Empfänger hochladen.</translation>
    </message>
    <message>
        <source>the file to upload</source>
        <translation>die hochzuladende Datei</translation>
    </message>
    <message>
        <source>Read, write or clear the 63 memory slots.</source>
        <translation>Die 63 Speicherplätze lesen, schreiben oder löschen.</translation>
    </message>
    <message>
        <source>what to do</source>
        <translation>was zu tun ist</translation>
    </message>
    <message>
        <source>write: the slot file to send</source>
        <translation>write: die zu sendende Speicherplatz-Datei</translation>
    </message>
    <message>
        <source>read: the slot file to save</source>
        <translation>read: die zu speichernde Speicherplatz-Datei</translation>
    </message>
    <message>
        <source>clear: answer Yes to the question (otherwise it is answered No)</source>
        <translation>clear: die Frage mit Ja beantworten (sonst wird sie mit Nein beantwortet)</translation>
    </message>
    <message>
        <source>Offline: decode a raw copy (.HEX) into a WAV file, or a bitmap for screens.</source>
        <translation>Offline: eine Rohkopie (.HEX) in eine WAV-Datei dekodieren, Bildschirme in eine Bitmap.</translation>
    </message>
    <message>
        <source>the raw copy, as `download --raw` saves it</source>
        <translation>die Rohkopie, wie `download --raw` sie speichert</translation>
    </message>
    <message>
        <source>the recording&apos;s format byte, 0..255, decimal or 0x-hex</source>
        <translation>das Formatbyte der Aufnahme, 0..255, dezimal oder 0x-hex</translation>
    </message>
    <message>
        <source>the file to write</source>
        <translation>die zu schreibende Datei</translation>
    </message>
    <message>
        <source>The format byte is the byte after 0d 02 00 in the first frame after the download
request (see --trace). No receiver is needed.</source>
        <translation>Das Formatbyte ist das Byte nach 0d 02 00 im ersten Frame nach der Download-Anfrage
(siehe --trace). Ein Empfänger wird nicht gebraucht.</translation>
    </message>
    <message>
        <source>full-vga, full-wvga (the default), diagram-vga or diagram-wvga</source>
        <translation>full-vga, full-wvga (Vorgabe), diagram-vga oder diagram-wvga</translation>
    </message>
    <message>
        <source>the rectangle, clamped as the page clamps it; may be repeated</source>
        <translation>das Rechteck, begrenzt wie auf der Seite; darf wiederholt werden</translation>
    </message>
    <message>
        <source>colour of the frame around the picture</source>
        <translation>Farbe des Rahmens um das Bild</translation>
    </message>
    <message>
        <source>Usage: %1

%2
</source>
        <translation>Aufruf: %1

%2
</translation>
    </message>
    <message>
        <source>
Arguments:
</source>
        <translation>
Argumente:
</translation>
    </message>
    <message>
        <source>
Options:
</source>
        <translation>
Optionen:
</translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>--%1 is required</source>
        <translation>--%1 ist nötig</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>unerwartetes Argument %1</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>unknown command: %1</source>
        <translation>unbekannter Befehl: %1</translation>
    </message>
    <message>
        <source>Stopped by Ctrl+C.</source>
        <translation>Mit Strg+C angehalten.</translation>
    </message>
    <message>
        <source>-o names a folder: give the output file&apos;s name</source>
        <translation>-o nennt einen Ordner: den Namen der Ausgabedatei angeben</translation>
    </message>
    <message>
        <source>format byte 0x%1 is %2, not audio: name the output otherwise than .WAV</source>
        <translation>Formatbyte 0x%1 ist %2, kein Audio: die Ausgabe anders als .WAV nennen</translation>
    </message>
    <message>
        <source>a screen image</source>
        <translation>ein Bildschirmbild</translation>
    </message>
    <message>
        <source>raw 32-bit words</source>
        <translation>rohe 32-Bit-Wörter</translation>
    </message>
    <message>
        <source>format byte 0x%1 is no screen image: name the output otherwise than .BMP</source>
        <translation>Formatbyte 0x%1 ist kein Bildschirmbild: die Ausgabe anders als .BMP nennen</translation>
    </message>
    <message>
        <source>Stopped by Ctrl+C: %1 was not written.</source>
        <translation>Mit Strg+C angehalten: %1 wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>decode: %1</source>
        <translation>decode: %1</translation>
    </message>
    <message>
        <source>ROW must be a row number from 0 on, not %1</source>
        <translation>ROW muss eine Zeilennummer ab 0 sein, nicht %1</translation>
    </message>
    <message>
        <source>--image takes one screen recording, not --all</source>
        <translation>--image nimmt eine Bildschirmaufnahme, nicht --all</translation>
    </message>
    <message>
        <source>--image draws the screen; --raw does not</source>
        <translation>--image zeichnet den Bildschirm; --raw tut das nicht</translation>
    </message>
    <message>
        <source>--image names a folder: give the bitmap&apos;s file name</source>
        <translation>--image nennt einen Ordner: den Dateinamen der Bitmap angeben</translation>
    </message>
    <message>
        <source>--image takes a file name ending in .bmp, not %1</source>
        <translation>--image erwartet einen Dateinamen mit der Endung .bmp, nicht %1</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>der Ordner %1 ist nicht vorhanden</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>download: %1</source>
        <translation>download: %1</translation>
    </message>
    <message>
        <source>%1 exists and was kept (--overwrite replaces it).</source>
        <translation>%1 ist vorhanden und bleibt erhalten (--overwrite ersetzt die Datei).</translation>
    </message>
    <message>
        <source>Row %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>recordings</source>
        <translation>Aufnahmen</translation>
    </message>
    <message>
        <source>Stopped by Ctrl+C: %1 of %2 %3 copied.</source>
        <translation>Mit Strg+C angehalten: %1 von %2 %3 kopiert.</translation>
    </message>
    <message>
        <source>%1 of %2 %3 failed</source>
        <translation>%1 von %2 %3 gescheitert</translation>
    </message>
    <message>
        <source>The receiver lists no recordings.</source>
        <translation>Der Empfänger führt keine Aufnahmen auf.</translation>
    </message>
    <message>
        <source>All %1 %2 copied.</source>
        <translation>Alle %1 %2 kopiert.</translation>
    </message>
    <message>
        <source>-o names a folder: give the picture&apos;s file name</source>
        <translation>-o nennt einen Ordner: den Dateinamen des Bildes angeben</translation>
    </message>
    <message>
        <source>-o takes a file name ending in .bmp or .png, not %1</source>
        <translation>-o erwartet einen Dateinamen mit der Endung .bmp oder .png, nicht %1</translation>
    </message>
    <message>
        <source>sigmf</source>
        <translation>SigMF</translation>
    </message>
    <message>
        <source>sigmf: %1</source>
        <translation>sigmf: %1</translation>
    </message>
    <message>
        <source>%1 of %2 files failed</source>
        <translation>%1 von %2 Dateien gescheitert</translation>
    </message>
    <message>
        <source>SigMF recording written beside %1</source>
        <translation>SigMF-Aufnahme neben %1 geschrieben</translation>
    </message>
    <message>
        <source>SigMF recordings written beside all %1 files</source>
        <translation>SigMF-Aufnahmen neben alle %1 Dateien geschrieben</translation>
    </message>
    <message>
        <source>-o names a folder: give the slot file&apos;s name</source>
        <translation>-o nennt einen Ordner: den Namen der Speicherplatz-Datei angeben</translation>
    </message>
    <message>
        <source>--fft takes a power of two from %1 to %2, not %3</source>
        <translation>--fft erwartet eine Zweierpotenz von %1 bis %2, nicht %3</translation>
    </message>
    <message>
        <source>spectrogram: cannot read %1: %2</source>
        <translation>spectrogram: %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>spectrogram</source>
        <translation>Spektrogramm</translation>
    </message>
    <message>
        <source>spectrogram: %1: %2</source>
        <translation>spectrogram: %1: %2</translation>
    </message>
    <message>
        <source>spectrogram: cannot write %1: %2</source>
        <translation>spectrogram: %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1: spectrogram of %2 saved</source>
        <translation>%1: Spektrogramm von %2 gespeichert</translation>
    </message>
    <message>
        <source>The receiver runs its factory image</source>
        <translation>Der Empfänger führt sein Werks-Image aus</translation>
    </message>
    <message>
        <source>The receiver runs its software</source>
        <translation>Der Empfänger führt seine Software aus</translation>
    </message>
    <message>
        <source>; its versions did not arrive within %1 s.</source>
        <translation>; seine Versionen kamen nicht innerhalb von %1 s an.</translation>
    </message>
    <message>
        <source>Nothing was installed: a question was answered No (--yes answers Yes).</source>
        <translation>Nichts wurde installiert: Eine Frage wurde mit Nein beantwortet (--yes beantwortet sie mit Ja).</translation>
    </message>
    <message>
        <source>%1 is a folder, not a .HEX file</source>
        <translation>%1 ist ein Ordner, keine .HEX-Datei</translation>
    </message>
    <message>
        <source>Prints &quot;image: software&quot; or &quot;image: factory&quot;, then &quot;version: ...&quot; once the receiver
has sent its versions (&quot;image: none&quot; and exit 1 when it did not answer the
synchronization).</source>
        <translation>Gibt &quot;image: software&quot; oder &quot;image: factory&quot; aus, dann &quot;version: ...&quot;, sobald der
Empfänger seine Versionen gesendet hat (&quot;image: none&quot; und Exit 1, wenn er auf die
Synchronisation nicht antwortet).</translation>
    </message>
    <message>
        <source>save the screen recording in ROW as this bitmap</source>
        <translation>die Bildschirmaufnahme in ROW als diese Bitmap speichern</translation>
    </message>
    <message>
        <source>also write a SigMF recording beside every decoded WAV (see sigmf)</source>
        <translation>auch eine SigMF-Aufnahme neben jede dekodierte WAV schreiben (siehe sigmf)</translation>
    </message>
    <message>
        <source>also write a SigMF recording beside the WAV (see sigmf)</source>
        <translation>auch eine SigMF-Aufnahme neben die WAV schreiben (siehe sigmf)</translation>
    </message>
    <message>
        <source>Copy the receiver&apos;s screen, or a rectangle of it, into a bitmap or PNG.</source>
        <translation>Den Bildschirm des Empfängers oder ein Rechteck daraus in eine Bitmap oder ein PNG kopieren.</translation>
    </message>
    <message>
        <source>the picture to write: a bitmap (.bmp) or PNG (.png)</source>
        <translation>das zu schreibende Bild: eine Bitmap (.bmp) oder ein PNG (.png)</translation>
    </message>
    <message>
        <source>Offline: write a SigMF recording beside each decoded WAV, for SDR software.</source>
        <translation>Offline: eine SigMF-Aufnahme neben jede dekodierte WAV schreiben, für SDR-Software.</translation>
    </message>
    <message>
        <source>decoded recordings: in-phase left, quadrature right</source>
        <translation>dekodierte Aufnahmen: Inphase links, Quadratur rechts</translation>
    </message>
    <message>
        <source>Offline: draw a decoded recording&apos;s spectrogram into a PNG picture.</source>
        <translation>Offline: das Spektrogramm einer dekodierten Aufnahme in ein PNG-Bild zeichnen.</translation>
    </message>
    <message>
        <source>the picture to write</source>
        <translation>das zu schreibende Bild</translation>
    </message>
    <message>
        <source>transform length, a power of two from 16 to 65536 (default 1024)</source>
        <translation>Transformationslänge, eine Zweierpotenz von 16 bis 65536 (Vorgabe 1024)</translation>
    </message>
    <message>
        <source>Usage: vktctl %1 COMMAND [ARGS]

Global options (before the command):
%2
Commands:
%3
`vktctl COMMAND --help` describes a command&apos;s arguments and options.
Data (list lines, paths of saved files, image: and version: lines) goes to stdout, messages to
stderr; the last line on stderr is the command&apos;s result.
Exit codes: 0 success, 1 the operation failed, 2 usage or input error, 3 receiver not reachable,
130 stopped by Ctrl+C.
</source>
        <translation>Aufruf: vktctl %1 COMMAND [ARGS]

Globale Optionen (vor dem Befehl):
%2
Befehle:
%3
`vktctl COMMAND --help` beschreibt die Argumente und Optionen eines Befehls.
Daten (Listenzeilen, Pfade gespeicherter Dateien, image:- und version:-Zeilen) gehen nach stdout,
Meldungen nach stderr; die letzte Zeile auf stderr ist das Ergebnis des Befehls.
Exit-Codes: 0 Erfolg, 1 die Operation ist gescheitert, 2 Aufruf- oder Eingabefehler, 3 Empfänger nicht
erreichbar, 130 mit Strg+C angehalten.
</translation>
    </message>
    <message>
        <source>Stopping the update now can leave the receiver unusable. Press Ctrl+C again to stop it anyway.</source>
        <translation>Wird das Update jetzt angehalten, kann der Empfänger unbrauchbar werden. Zum Anhalten Strg+C noch einmal drücken.</translation>
    </message>
    <message>
        <source>Recording %1 is no screen recording: --image takes only rows of type &quot;S &quot;; nothing was copied.</source>
        <translation>Aufnahme %1 ist keine Bildschirmaufnahme: --image nimmt nur Zeilen vom Typ &quot;S &quot;; nichts wurde kopiert.</translation>
    </message>
    <message>
        <source>--sigmf: format byte 0x%1 is no audio; only audio recordings have samples for SDR software</source>
        <translation>--sigmf: Formatbyte 0x%1 ist kein Audio; nur Audioaufnahmen haben Abtastwerte für SDR-Software</translation>
    </message>
    <message>
        <source>decode: %1 would be written over the input %2; nothing was written</source>
        <translation>decode: %1 würde über die Eingabe %2 geschrieben; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>decode: %1; nothing was written</source>
        <translation>decode: %1; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>decode: %1 holds no whole block of %2 bytes (%3 bytes in all); nothing was written</source>
        <translation>decode: %1 enthält keinen ganzen Block von %2 Bytes (%3 Bytes insgesamt); nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>download: --sigmf writes no SigMF pair for a raw copy (--raw): only decoded audio has samples for SDR software</source>
        <translation>download: --sigmf schreibt kein SigMF-Paar für eine Rohkopie (--raw): nur dekodiertes Audio hat Abtastwerte für SDR-Software</translation>
    </message>
    <message>
        <source>Row %1: no SigMF pair: %2 holds no audio samples for SDR software</source>
        <translation>Zeile %1: kein SigMF-Paar: %2 enthält keine Audio-Abtastwerte für SDR-Software</translation>
    </message>
    <message>
        <source>the screen recording</source>
        <translation>die Bildschirmaufnahme</translation>
    </message>
    <message>
        <source>--datatype takes %1, not %2</source>
        <translation>--datatype nimmt %1, nicht %2</translation>
    </message>
    <message>
        <source>%1 and %2 are one file; a SigMF pair would be written twice</source>
        <translation>%1 und %2 sind eine Datei; ein SigMF-Paar würde zweimal geschrieben</translation>
    </message>
    <message>
        <source>the SigMF pair of %1 would be written over %2</source>
        <translation>das SigMF-Paar von %1 würde über %2 geschrieben</translation>
    </message>
    <message>
        <source>%1 and %2 would both write %3</source>
        <translation>%1 und %2 würden beide %3 schreiben</translation>
    </message>
    <message>
        <source>sigmf: %1; nothing was written</source>
        <translation>sigmf: %1; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>--range takes LOW:HIGH in dBFS, LOW below HIGH (for example -100:-20), not %1</source>
        <translation>--range nimmt UNTEN:OBEN in dBFS, UNTEN kleiner als OBEN (zum Beispiel -100:-20), nicht %1</translation>
    </message>
    <message>
        <source>the picture is written as PNG: -o takes a name ending in .png, not %1</source>
        <translation>das Bild wird als PNG geschrieben: -o nimmt einen Namen mit der Endung .png, nicht %1</translation>
    </message>
    <message>
        <source>spectrogram: %1</source>
        <translation>spectrogram: %1</translation>
    </message>
    <message>
        <source>spectrogram: -o %1 is the input %2 itself; nothing was written</source>
        <translation>spectrogram: -o %1 ist die Eingabe %2 selbst; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>spectrogram: %1 holds %2 frames, fewer than the FFT&apos;s %3: it is transformed once, windowed on its own length and padded with zeros (levels are kept; the resolution is that of %2 frames)</source>
        <translation>spectrogram: %1 enthält %2 Frames, weniger als die FFT-Länge %3: sie wird einmal transformiert, auf ihre eigene Länge gefenstert und mit Nullen aufgefüllt (die Pegel bleiben; die Auflösung ist die von %2 Frames)</translation>
    </message>
    <message>
        <source>with --sigmf: cf32_le (the default), ci16_le or ci32_le (see sigmf)</source>
        <translation>mit --sigmf: cf32_le (Vorgabe), ci16_le oder ci32_le (siehe sigmf)</translation>
    </message>
    <message>
        <source>cf32_le (the default), ci16_le or ci32_le</source>
        <translation>cf32_le (Vorgabe), ci16_le oder ci32_le</translation>
    </message>
    <message>
        <source>the decoded recording (in-phase left, quadrature right) or a SigMF pair</source>
        <translation>die dekodierte Aufnahme (Inphase links, Quadratur rechts) oder ein SigMF-Paar</translation>
    </message>
    <message>
        <source>the colours&apos; span in dBFS, e.g. -100:-20 (default: from the data)</source>
        <translation>der Bereich der Farben in dBFS, z. B. -100:-20 (Vorgabe: aus den Daten)</translation>
    </message>
    <message>
        <source>FILE is a decoded WAV or a SigMF pair (its .sigmf-meta or .sigmf-data). Frequency
across: the centre frequency (from the meta, or a download&apos;s file name) in the middle,
or offsets from the centre when there is none; time down; power in dBFS as colour.
Long recordings are averaged to fit the picture. A recording shorter than the
transform is windowed on its own length and padded, so levels stay true.</source>
        <translation>FILE ist eine dekodierte WAV oder ein SigMF-Paar (seine .sigmf-meta oder .sigmf-data).
Frequenz waagerecht: die Mittenfrequenz (aus der Meta-Datei oder dem Dateinamen eines
Downloads) in der Mitte, sonst Abstände von der Mitte; Zeit nach unten; Leistung in dBFS als
Farbe. Lange Aufnahmen werden gemittelt, damit sie ins Bild passen. Eine Aufnahme, kürzer
als die Transformation, wird auf ihre eigene Länge gefenstert und aufgefüllt: die Pegel stimmen.</translation>
    </message>
    <message>
        <source>--datatype and --sha512 go with --sigmf</source>
        <translation>--datatype und --sha512 gehören zu --sigmf</translation>
    </message>
    <message>
        <source>with --sigmf: the data file&apos;s SHA-512 in the meta (slower)</source>
        <translation>mit --sigmf: der SHA-512 der Datendatei in der Meta-Datei (langsamer)</translation>
    </message>
    <message>
        <source>the data file&apos;s SHA-512 in the meta (the conversion takes several times as long)</source>
        <translation>der SHA-512 der Datendatei in der Meta-Datei (die Umwandlung dauert ein Mehrfaches)</translation>
    </message>
    <message>
        <source>usage: vktctl %1 COMMAND [ARGS]</source>
        <translation>Aufruf: vktctl %1 COMMAND [ARGS]</translation>
    </message>
    <message>
        <source>commands: %1 (vktctl --help describes them)</source>
        <translation>Befehle: %1 (vktctl --help beschreibt sie)</translation>
    </message>
    <message>
        <source>%1: cannot write %2: %3; nothing was done</source>
        <translation>%1: %2 kann nicht geschrieben werden: %3; es wurde nichts getan</translation>
    </message>
    <message>
        <source>--range spans at most %1 dB, not %2</source>
        <translation>--range umfasst höchstens %1 dB, nicht %2</translation>
    </message>
    <message>
        <source>%1: no such file: %2</source>
        <translation>%1: keine solche Datei: %2</translation>
    </message>
    <message>
        <source>%1: cannot read %2: %3</source>
        <translation>%1: %2 kann nicht gelesen werden: %3</translation>
    </message>
    <message>
        <source>Writes NAME.sigmf-data (in-phase then quadrature for every frame) and NAME.sigmf-meta.
cf32_le: 32-bit floats, full scale 1.0, the type SDR programs read; 24-bit samples are
exact in it, 32-bit samples keep their top 24 bits. ci16_le rounds every sample to 16
bits, ci32_le keeps all of them. The sample rate comes from the WAV header, the centre
frequency from a download&apos;s file name (File&lt;n&gt;_&lt;samples per second&gt;Spls_&lt;frequency&gt;Hz.WAV);
an existing NAME.sigmf-meta of the same recording keeps its swap and description.
A pair that would be written over an input, or twice, is refused before anything is
written. Prints both paths per file.</source>
        <translation>Schreibt NAME.sigmf-data (Inphase, dann Quadratur für jeden Frame) und NAME.sigmf-meta.
cf32_le: 32-Bit-Gleitkommazahlen, Vollaussteuerung 1.0, der Typ, den SDR-Programme lesen;
24-Bit-Abtastwerte sind darin exakt, 32-Bit-Abtastwerte behalten ihre oberen 24 Bit.
ci16_le rundet jeden Abtastwert auf 16 Bit, ci32_le behält alle. Die Abtastrate kommt aus
dem WAV-Kopf, die Mittenfrequenz aus dem Dateinamen eines Downloads
(File&lt;n&gt;_&lt;Abtastwerte pro Sekunde&gt;Spls_&lt;Frequenz&gt;Hz.WAV); eine vorhandene NAME.sigmf-meta
derselben Aufnahme behält ihre Vertauschung und ihre Beschreibung. Ein Paar, das über eine
Eingabe oder zweimal geschrieben würde, wird abgelehnt, bevor etwas geschrieben wird.
Gibt beide Pfade je Datei aus.</translation>
    </message>
    <message>
        <source>--new copies only what is not there; --overwrite replaces what is</source>
        <translation>--new kopiert nur, was fehlt; --overwrite ersetzt, was da ist</translation>
    </message>
    <message>
        <source>--iq takes %1, not %2</source>
        <translation>--iq nimmt %1, nicht %2</translation>
    </message>
    <message>
        <source>--iq goes with --stdout</source>
        <translation>--iq gehört zu --stdout</translation>
    </message>
    <message>
        <source>--iq writes decoded samples; --raw does not decode</source>
        <translation>--iq schreibt dekodierte Abtastwerte; --raw dekodiert nicht</translation>
    </message>
    <message>
        <source>--stdout takes one recording: give its ROW</source>
        <translation>--stdout nimmt eine Aufnahme: ihre ZEILE angeben</translation>
    </message>
    <message>
        <source>--stdout writes no file: --%1 does not go with it</source>
        <translation>--stdout schreibt keine Datei: --%1 passt nicht dazu</translation>
    </message>
    <message>
        <source>--stdout: standard output is a terminal; send it into a pipe or a file</source>
        <translation>--stdout: die Standardausgabe ist ein Terminal; in eine Pipe oder eine Datei umleiten</translation>
    </message>
    <message>
        <source>%1 copied, %2 skipped: already in %3.</source>
        <translation>%1 kopiert, %2 übersprungen: schon in %3.</translation>
    </message>
    <message>
        <source>--backup and --no-backup exclude each other</source>
        <translation>--backup und --no-backup schließen sich aus</translation>
    </message>
    <message>
        <source>--backup names a folder: give the backup file&apos;s name</source>
        <translation>--backup nennt einen Ordner: den Namen der Sicherungsdatei angeben</translation>
    </message>
    <message>
        <source>slots %1: no such folder for the backup %2</source>
        <translation>slots %1: kein solcher Ordner für die Sicherung %2</translation>
    </message>
    <message>
        <source>the backup would be written over %1, the file to send</source>
        <translation>die Sicherung würde %1 überschreiben, die zu sendende Datei</translation>
    </message>
    <message>
        <source>make every check, the synchronization and the version questions, then
say what would be sent and stop: nothing that changes the receiver
is sent (exit 0 when the update would start, 1 when a check refuses)</source>
        <translation>alle Prüfungen, die Synchronisation und die Versionsfragen, dann sagen,
was gesendet würde, und aufhören: nichts, was den Empfänger ändert,
wird gesendet (Exit 0, wenn das Update starten würde, 1, wenn eine Prüfung ablehnt)</translation>
    </message>
    <message>
        <source>every row whose file is not yet in the folder (by the name the copy
would get); the others are skipped without a question</source>
        <translation>jede Zeile, deren Datei noch nicht im Ordner ist (nach dem Namen, den die
Kopie bekäme); die übrigen werden ohne Frage übersprungen</translation>
    </message>
    <message>
        <source>write the copy of ROW to stdout instead of a file, as it comes: the WAV
(its header says the length is open), the raw blocks with --raw</source>
        <translation>die Kopie von ZEILE statt in eine Datei auf stdout schreiben, wie sie kommt:
das WAV (sein Kopf lässt die Länge offen), mit --raw die rohen Blöcke</translation>
    </message>
    <message>
        <source>with --stdout: the bare samples as a SigMF data file holds them,
cf32_le or ci16_le (or ci32_le)</source>
        <translation>mit --stdout: die bloßen Abtastwerte, wie eine SigMF-Datendatei sie enthält,
cf32_le oder ci16_le (oder ci32_le)</translation>
    </message>
    <message>
        <source>Audio becomes File&lt;n&gt;_&lt;samples per second&gt;Spls_&lt;frequency&gt;Hz.WAV, text .TXT, a screen
recording the bitmap File&lt;n&gt;_&lt;frequency&gt;Hz.BMP (or --image), raw 32-bit words .HEX.
The path of every saved file is printed on stdout. After --all the last line on stderr
sums up, after one line for each row that failed; after --new it counts the copied and
the skipped.
With --stdout the messages stay on stderr; a reader that closes the pipe ends the copy
with exit 1, Ctrl+C with 130, and no file is left behind.</source>
        <translation>Audio wird zu File&lt;n&gt;_&lt;Abtastwerte pro Sekunde&gt;Spls_&lt;Frequenz&gt;Hz.WAV, Text zu .TXT, eine
Bildschirmaufnahme zur Bitmap File&lt;n&gt;_&lt;Frequenz&gt;Hz.BMP (oder --image), rohe 32-Bit-Wörter
zu .HEX. Der Pfad jeder gespeicherten Datei wird auf stdout ausgegeben. Nach --all fasst die
letzte Zeile auf stderr zusammen, nach einer Zeile für jede gescheiterte Zeile; nach --new
zählt sie die kopierten und die übersprungenen.
Mit --stdout bleiben die Meldungen auf stderr; ein Leser, der die Pipe schließt, beendet die
Kopie mit Exit 1, Strg+C mit 130, und keine Datei bleibt zurück.</translation>
    </message>
    <message>
        <source>write, clear: first read the receiver&apos;s slots into this file
(default: slots-backup-YYYYMMDD-HHMMSS.Mem in the current folder)</source>
        <translation>write, clear: zuerst die Speicherplätze des Empfängers in diese Datei lesen
(Vorgabe: slots-backup-YYYYMMDD-HHMMSS.Mem im aktuellen Ordner)</translation>
    </message>
    <message>
        <source>write, clear: no backup first</source>
        <translation>write, clear: keine Sicherung vorher</translation>
    </message>
    <message>
        <source>A read that does not get all 63 slots saves nothing; write takes only a complete file.
Before write and clear the receiver&apos;s 63 slots are read into a backup file (its path on
stdout); when that read fails, nothing is written.</source>
        <translation>Ein Lesen, das nicht alle 63 Speicherplätze erhält, speichert nichts; write nimmt nur eine
vollständige Datei. Vor write und clear werden die 63 Speicherplätze des Empfängers in eine
Sicherungsdatei gelesen (ihr Pfad auf stdout); scheitert dieses Lesen, wird nichts geschrieben.</translation>
    </message>
    <message>
        <source>The receiver ended the connection right after it was made: another program (vktlink or a second vktctl) has probably connected to it; it serves one at a time.</source>
        <translation>Der Empfänger hat die Verbindung gleich nach dem Aufbau beendet: vermutlich hat sich ein anderes Programm (vktlink oder ein zweites vktctl) mit ihm verbunden; er bedient nur eines zugleich.</translation>
    </message>
    <message>
        <source>The receiver no longer answers.</source>
        <translation>Der Empfänger antwortet nicht mehr.</translation>
    </message>
    <message>
        <source>After a finished transfer the receiver is synchronized again and the result names its versions
before and after; after a failed one, where it stopped. Both name the image&apos;s SHA-256.</source>
        <translation>Nach einer fertigen Übertragung wird der Empfänger erneut synchronisiert, und das Ergebnis nennt
seine Versionen vorher und nachher; nach einer gescheiterten, wo sie aufhörte. Beide nennen den
SHA-256 des Abbilds.</translation>
    </message>
    <message>
        <source>picture %1 of %2</source>
        <translation>Bild %1 von %2</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Picture %1 of %2 was not taken; %3 %4 saved.</source>
        <translation>Bild %1 von %2 wurde nicht aufgenommen; %3 %4 gespeichert.</translation>
    </message>
    <message>
        <source>%1 of %2 %3 saved.</source>
        <translation>%1 von %2 %3 gespeichert.</translation>
    </message>
    <message>
        <source>Stopped by Ctrl+C: %1 of %2 %3 saved.</source>
        <translation>Mit Strg+C angehalten: %1 von %2 %3 gespeichert.</translation>
    </message>
    <message>
        <source>All %1 %2 saved.</source>
        <translation>Alle %1 %2 gespeichert.</translation>
    </message>
    <message>
        <source>--count takes a whole number from 1 on, not %1</source>
        <translation>--count nimmt eine ganze Zahl ab 1, nicht %1</translation>
    </message>
    <message>
        <source>--every takes seconds from 0 to 86400, not %1</source>
        <translation>--every nimmt Sekunden von 0 bis 86400, nicht %1</translation>
    </message>
    <message>
        <source>--every needs --count</source>
        <translation>--every braucht --count</translation>
    </message>
    <message>
        <source>-o names a folder: give the picture&apos;s file name (or --count)</source>
        <translation>-o nennt einen Ordner: den Dateinamen des Bildes angeben (oder --count)</translation>
    </message>
    <message>
        <source>scan N times, one picture each (see below)</source>
        <translation>N-mal kopieren, je ein Bild (siehe unten)</translation>
    </message>
    <message>
        <source>with --count: start a scan this often (default: one after the other)</source>
        <translation>mit --count: so oft eine Kopie beginnen (Vorgabe: eine nach der anderen)</translation>
    </message>
    <message>
        <source>With --count, -o names a folder, FOLDER/, for scan-0001.png, scan-0002.png ..., or a name
with one number pattern, FOLDER/NAME-%04d.bmp (or .png). The numbers go on after the highest
one already there, so nothing is written over. Each path is printed on stdout as soon as the
picture is saved; Ctrl+C keeps the pictures saved so far (exit 130).</source>
        <translation>Mit --count nennt -o einen Ordner, ORDNER/, für scan-0001.png, scan-0002.png ..., oder einen Namen
mit einem Nummernmuster, ORDNER/NAME-%04d.bmp (oder .png). Die Nummern gehen nach der höchsten
schon vorhandenen weiter, es wird also nichts überschrieben. Jeder Pfad wird auf stdout ausgegeben,
sobald das Bild gespeichert ist; Strg+C behält die bis dahin gespeicherten Bilder (Exit 130).</translation>
    </message>
</context>
</TS>
