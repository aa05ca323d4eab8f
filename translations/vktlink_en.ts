<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Activity</name>
    <message>
        <source>A receiver software update</source>
        <translation>A receiver software update</translation>
    </message>
    <message>
        <source>A LAN driver update</source>
        <translation>A LAN driver update</translation>
    </message>
    <message>
        <source>A firmware update</source>
        <translation>A firmware update</translation>
    </message>
    <message>
        <source>A file upload (Upload File)</source>
        <translation>A file upload (Upload File)</translation>
    </message>
    <message>
        <source>A recording copy (Copy File)</source>
        <translation>A recording copy (Copy File)</translation>
    </message>
    <message>
        <source>A display scan</source>
        <translation>A display scan</translation>
    </message>
    <message>
        <source>A memory slot transfer</source>
        <translation>A memory slot transfer</translation>
    </message>
    <message>
        <source>The live screen</source>
        <translation>The live screen</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>An unexpected error occurred.</translation>
    </message>
</context>
<context>
    <name>DisplayScan</name>
    <message>
        <source>No connection available!</source>
        <translation>No connection available!</translation>
    </message>
    <message>
        <source>Device doesn&apos;t respond!</source>
        <translation>Device doesn&apos;t respond!</translation>
    </message>
    <message>
        <source>All data received!</source>
        <translation>All data received!</translation>
    </message>
    <message>
        <source>Scan cancelled.</source>
        <translation>Scan cancelled.</translation>
    </message>
</context>
<context>
    <name>FileIdentity</name>
    <message>
        <source>no such file</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation>a folder, not a file</translation>
    </message>
    <message>
        <source>not a regular file (a pipe, a device or a socket)</source>
        <translation>not a regular file (a pipe, a device or a socket)</translation>
    </message>
    <message>
        <source>not a regular file (a pipe, a device or a socket); it is not replaced</source>
        <translation>not a regular file (a pipe, a device or a socket); it is not replaced</translation>
    </message>
</context>
<context>
    <name>LinkOptions</name>
    <message>
        <source>invalid port: %1</source>
        <translation>invalid port: %1</translation>
    </message>
    <message>
        <source>Receiver address (env VKT_HOST; default %1).</source>
        <translation>Receiver address (env VKT_HOST; default %1).</translation>
    </message>
    <message>
        <source>Receiver TCP port (env VKT_PORT; default %1).</source>
        <translation>Receiver TCP port (env VKT_PORT; default %1).</translation>
    </message>
    <message>
        <source>Append a timestamped hex log of every command and frame to this file.</source>
        <translation>Append a timestamped hex log of every command and frame to this file.</translation>
    </message>
    <message>
        <source>VKT_TIME_SCALE: invalid value %1</source>
        <translation>VKT_TIME_SCALE: invalid value %1</translation>
    </message>
    <message>
        <source>empty host address</source>
        <translation>empty host address</translation>
    </message>
    <message>
        <source>cannot open trace file %1: %2</source>
        <translation>cannot open trace file %1: %2</translation>
    </message>
</context>
<context>
    <name>LiveScreen</name>
    <message>
        <source>Stopped after %1 pictures, %2 of them recorded.</source>
        <translation>Stopped after %1 pictures, %2 of them recorded.</translation>
    </message>
    <message>
        <source>Stopped after %1 pictures.</source>
        <translation>Stopped after %1 pictures.</translation>
    </message>
    <message>
        <source>The picture could not be written to %1: %2</source>
        <translation>The picture could not be written to %1: %2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>PC interface for the VKT30/VKT31 receivers.</source>
        <translation>PC interface for the VKT30/VKT31 receivers.</translation>
    </message>
    <message>
        <source>Start the built-in receiver emulator on loopback and connect to it.</source>
        <translation>Start the built-in receiver emulator on loopback and connect to it.</translation>
    </message>
    <message>
        <source>Language of the texts: en English, de German, C the program&apos;s own (default: from LC_ALL, LC_MESSAGES or LANG).</source>
        <translation>Language of the texts: en English, de German, C the program&apos;s own (default: from LC_ALL, LC_MESSAGES or LANG).</translation>
    </message>
    <message>
        <source>The visual style is not available.</source>
        <translation>The visual style is not available.</translation>
    </message>
    <message>
        <source>the demo receiver could not start</source>
        <translation>the demo receiver could not start</translation>
    </message>
</context>
<context>
    <name>OpenDialog</name>
    <message>
        <source>Duvuri Software *.KWF|*.KWF|LAN Driver *.BIN|*.BIN</source>
        <translation>Duvuri Software *.KWF|*.KWF|LAN Driver *.BIN|*.BIN</translation>
    </message>
</context>
<context>
    <name>PictureSeries</name>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>%1 needs exactly one number pattern such as %04d in its file name, or a folder ending in /</source>
        <translation>%1 needs exactly one number pattern such as %04d in its file name, or a folder ending in /</translation>
    </message>
    <message>
        <source>%1 must end in .png or .bmp</source>
        <translation>%1 must end in .png or .bmp</translation>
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
        <translation>%1 s left</translation>
    </message>
    <message>
        <source>%1 min %2 s left</source>
        <translation>%1 min %2 s left</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>%1 h %2 min left</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>Decompress to BMP</source>
        <translation>Decompress to BMP</translation>
    </message>
    <message>
        <source>Save to TXT</source>
        <translation>Save to TXT</translation>
    </message>
    <message>
        <source>Decompress to WAV</source>
        <translation>Decompress to WAV</translation>
    </message>
    <message>
        <source>Compression Rate: </source>
        <translation>Compression Rate: </translation>
    </message>
    <message>
        <source>%1 already exists. Overwrite it?</source>
        <translation>%1 already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>Datei schon vorhanden, überschreiben?</source>
        <translation>The file already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>List loaded successfully!</source>
        <translation>List loaded successfully!</translation>
    </message>
    <message>
        <source>No connection available!</source>
        <translation>No connection available!</translation>
    </message>
    <message>
        <source>Error on reading list!</source>
        <translation>Error reading the list!</translation>
    </message>
    <message>
        <source>File empty!</source>
        <translation>File empty!</translation>
    </message>
    <message>
        <source>Recording %1 cannot be copied: the receiver addresses only the first %2 recordings.</source>
        <translation>Recording %1 cannot be copied: the receiver addresses only the first %2 recordings.</translation>
    </message>
    <message>
        <source>Cannot write file to disk!</source>
        <translation>Cannot write file to disk!</translation>
    </message>
    <message>
        <source>No file to receive!</source>
        <translation>No file to receive!</translation>
    </message>
    <message>
        <source>Error on reading file!</source>
        <translation>Error reading the file!</translation>
    </message>
    <message>
        <source>Error: VKT doesn&apos;t respond!</source>
        <translation>Error: VKT doesn&apos;t respond!</translation>
    </message>
    <message>
        <source>File transfered to Display Copy!</source>
        <translation>File transferred to Display Copy!</translation>
    </message>
    <message>
        <source>File loaded successfully!</source>
        <translation>File loaded successfully!</translation>
    </message>
    <message>
        <source>Copy cancelled: nothing was saved, an earlier file is kept.</source>
        <translation>Copy cancelled: nothing was saved, an earlier file is kept.</translation>
    </message>
    <message>
        <source>There is no recording %1: the list is empty.</source>
        <translation>There is no recording %1: the list is empty.</translation>
    </message>
    <message>
        <source>There is no recording %1: the receiver lists %2.</source>
        <translation>There is no recording %1: the receiver lists %2.</translation>
    </message>
    <message>
        <source>the file could not be completed</source>
        <translation>the file could not be completed</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>Loading the list was cancelled: the list holds the entries received so far.</source>
        <translation>Loading the list was cancelled: the list holds the entries received so far.</translation>
    </message>
    <message>
        <source>The receiver announced a recording of %1 pages, which cannot be right; nothing was saved.</source>
        <translation>The receiver announced a recording of %1 pages, which cannot be right; nothing was saved.</translation>
    </message>
    <message>
        <source>the recording announces %1 MiB, but only %2 MiB are free there</source>
        <translation>the recording announces %1 MiB, but only %2 MiB are free there</translation>
    </message>
    <message>
        <source>The receiver sent a second recording header; nothing was saved.</source>
        <translation>The receiver sent a second recording header; nothing was saved.</translation>
    </message>
    <message>
        <source>The receiver sent more than the %1 pages its header announced; nothing was saved.</source>
        <translation>The receiver sent more than the %1 pages its header announced; nothing was saved.</translation>
    </message>
    <message>
        <source>The receiver sent more than %1 list entries; the list stops at the first %1.</source>
        <translation>The receiver sent more than %1 list entries; the list stops at the first %1.</translation>
    </message>
    <message>
        <source>Recording %1 holds no audio samples: nothing was written.</source>
        <translation>Recording %1 holds no audio samples: nothing was written.</translation>
    </message>
    <message>
        <source>Cannot write the copy to the output: %1</source>
        <translation>Cannot write the copy to the output: %1</translation>
    </message>
</context>
<context>
    <name>RecorderUpload</name>
    <message>
        <source>File cannot be loaded into VKT!</source>
        <translation>File cannot be loaded into VKT!</translation>
    </message>
    <message>
        <source>File transfer finished successfully!</source>
        <translation>File transfer finished successfully!</translation>
    </message>
    <message>
        <source>No connection or file available!</source>
        <translation>No connection or file available!</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 is too large to upload.</source>
        <translation>%1 is too large to upload.</translation>
    </message>
    <message>
        <source>Upload cancelled: the receiver did not get the whole file.</source>
        <translation>Upload cancelled: the receiver did not get the whole file.</translation>
    </message>
    <message>
        <source>There is no connection to the receiver.</source>
        <translation>There is no connection to the receiver.</translation>
    </message>
    <message>
        <source>No file is selected.</source>
        <translation>No file is selected.</translation>
    </message>
    <message>
        <source>%1 is not a recorder file: the receiver takes only files whose names end in .HEX (in capitals).</source>
        <translation>%1 is not a recorder file: the receiver takes only files whose names end in .HEX (in capitals).</translation>
    </message>
    <message>
        <source>%1 is empty: there is nothing to upload.</source>
        <translation>%1 is empty: there is nothing to upload.</translation>
    </message>
</context>
<context>
    <name>Refusal</name>
    <message>
        <source>NACK_TX_Port: Data can not be sent to external task!</source>
        <translation>NACK_TX_Port: Data cannot be sent to the external task!</translation>
    </message>
    <message>
        <source>NACK_TX_Queue: Data can not be sent to external task!</source>
        <translation>NACK_TX_Queue: Data cannot be sent to the external task!</translation>
    </message>
    <message>
        <source>NACK_TX_Memory: Data can not be sent to external task!</source>
        <translation>NACK_TX_Memory: Data cannot be sent to the external task!</translation>
    </message>
    <message>
        <source>NACK_RX_Queue: Configuration can not be saved!</source>
        <translation>NACK_RX_Queue: The configuration cannot be saved!</translation>
    </message>
    <message>
        <source>NACK_RX_Time: Timeout at transfer!</source>
        <translation>NACK_RX_Time: Timeout during the transfer!</translation>
    </message>
    <message>
        <source>NACK_RX_Data: Data failure at transfer!</source>
        <translation>NACK_RX_Data: Data error during the transfer!</translation>
    </message>
    <message>
        <source>Exception caused by device driver!</source>
        <translation>Exception caused by the device driver!</translation>
    </message>
</context>
<context>
    <name>SigMF</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>%1: the SigMF pair would be written over it (as %2); give the recording another name</source>
        <translation>%1: the SigMF pair would be written over it (as %2); give the recording another name</translation>
    </message>
    <message>
        <source>%1 holds no whole sample frame</source>
        <translation>%1 holds no whole sample frame</translation>
    </message>
    <message>
        <source>%1 is too large for a SigMF description</source>
        <translation>%1 is too large for a SigMF description</translation>
    </message>
    <message>
        <source>%1 is no SigMF description: %2</source>
        <translation>%1 is no SigMF description: %2</translation>
    </message>
    <message>
        <source>%1: datatype &quot;%2&quot;; %3 can be read</source>
        <translation>%1: datatype &quot;%2&quot;; %3 can be read</translation>
    </message>
    <message>
        <source>%1 gives no usable sample rate</source>
        <translation>%1 gives no usable sample rate</translation>
    </message>
    <message>
        <source>it holds no JSON object, which a description is</source>
        <translation>it holds no JSON object, which a description is</translation>
    </message>
</context>
<context>
    <name>SignalInput</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 holds no whole sample frame</source>
        <translation>%1 holds no whole sample frame</translation>
    </message>
</context>
<context>
    <name>SlotBackup</name>
    <message>
        <source>The receiver&apos;s slots as they were are saved in %1.</source>
        <translation>The receiver&apos;s slots as they were are saved in %1.</translation>
    </message>
    <message>
        <source>Reading a backup of the receiver&apos;s slots...</source>
        <translation>Reading a backup of the receiver&apos;s slots...</translation>
    </message>
    <message>
        <source>The backup of the receiver&apos;s slots could not be read: %1 Nothing was written.</source>
        <translation>The backup of the receiver&apos;s slots could not be read: %1 Nothing was written.</translation>
    </message>
    <message>
        <source>The backup %1 could not be written: %2. Nothing was written.</source>
        <translation>The backup %1 could not be written: %2. Nothing was written.</translation>
    </message>
</context>
<context>
    <name>SlotImage</name>
    <message>
        <source>AUS</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>SlotTransfer</name>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>slot %1</source>
        <translation>slot %1</translation>
    </message>
    <message>
        <source>slots %1</source>
        <translation>slots %1</translation>
    </message>
    <message>
        <source>%1  OK!</source>
        <translation>%1 OK!</translation>
    </message>
    <message>
        <source>slot %1 was not written</source>
        <translation>slot %1 was not written</translation>
    </message>
    <message>
        <source>slots %1 to %2 were not written</source>
        <translation>slots %1 to %2 were not written</translation>
    </message>
    <message>
        <source>The link to the receiver was lost; %1.</source>
        <translation>The link to the receiver was lost; %1.</translation>
    </message>
    <message>
        <source>The command for slot %1 could not be sent; %2.</source>
        <translation>The command for slot %1 could not be sent; %2.</translation>
    </message>
    <message>
        <source>Slot %1: %2 %3.</source>
        <translation>Slot %1: %2 %3.</translation>
    </message>
    <message>
        <source>Slot %1 was answered with %2; %3.</source>
        <translation>Slot %1 was answered with %2; %3.</translation>
    </message>
    <message>
        <source>The receiver is not connected; nothing was sent.</source>
        <translation>The receiver is not connected; nothing was sent.</translation>
    </message>
    <message>
        <source>Try to read out...</source>
        <translation>Reading out...</translation>
    </message>
    <message>
        <source>Read from VKT33!</source>
        <translation>Read from the VKT33!</translation>
    </message>
    <message>
        <source>%1 of %2 slots were read; missing: %3.</source>
        <translation>%1 of %2 slots were read; missing: %3.</translation>
    </message>
    <message>
        <source>The slot buffer is empty; nothing was sent.</source>
        <translation>The slot buffer is empty; nothing was sent.</translation>
    </message>
    <message>
        <source>The slot buffer does not hold %1; nothing was sent. Read the slots or open a complete memory file first.</source>
        <translation>The slot buffer does not hold %1; nothing was sent. Read the slots or open a complete memory file first.</translation>
    </message>
    <message>
        <source>Error on saving!</source>
        <translation>Error saving!</translation>
    </message>
    <message>
        <source>Wirklich alle Speicherplätze im VKT33 löschen?</source>
        <translation>Really clear all memory slots in the VKT33?</translation>
    </message>
    <message>
        <source>Nothing was cleared.</source>
        <translation>Nothing was cleared.</translation>
    </message>
    <message>
        <source>Fehler beim Speichern!</source>
        <translation>Error saving!</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes instead of 16128. </source>
        <translation>%1 holds %2 bytes instead of 16128. </translation>
    </message>
    <message>
        <source>No slot was loaded.</source>
        <translation>No slot was loaded.</translation>
    </message>
    <message>
        <source>Loaded: %1; not in the file: %2.</source>
        <translation>Loaded: %1; not in the file: %2.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>Stopped by the user; %1.</source>
        <translation>Stopped by the user; %1.</translation>
    </message>
    <message>
        <source>Stopped by the user; %1</source>
        <translation>Stopped by the user; %1</translation>
    </message>
    <message>
        <source>There are no memory slots to save: none has been read from the receiver or opened from a file. Nothing was written.</source>
        <translation>There are no memory slots to save: none has been read from the receiver or opened from a file. Nothing was written.</translation>
    </message>
    <message>
        <source>Slot %1 was not answered; %2.</source>
        <translation>Slot %1 was not answered; %2.</translation>
    </message>
    <message>
        <source>it holds more than the %1 bytes of 63 slots (%2 bytes); it is no memory-slot file</source>
        <translation>it holds more than the %1 bytes of 63 slots (%2 bytes); it is no memory-slot file</translation>
    </message>
    <message>
        <source>The receiver left %1 slot requests in a row unanswered; the read was stopped. %2</source>
        <translation>The receiver left %1 slot requests in a row unanswered; the read was stopped. %2</translation>
    </message>
</context>
<context>
    <name>Spectrogram</name>
    <message>
        <source>the file holds no samples</source>
        <translation>the file holds no samples</translation>
    </message>
    <message>
        <source>cannot read the samples: %1</source>
        <translation>cannot read the samples: %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>FFT size %1: a power of two from %2 to %3 is needed</source>
        <translation>FFT size %1: a power of two from %2 to %3 is needed</translation>
    </message>
    <message>
        <source>the file holds only %1 frames; a spectrogram needs at least %2</source>
        <translation>the file holds only %1 frames; a spectrogram needs at least %2</translation>
    </message>
    <message>
        <source>sample rate 0</source>
        <translation>sample rate 0</translation>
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
        <translation>silence</translation>
    </message>
</context>
<context>
    <name>Spectrum</name>
    <message>
        <source>keine Audio-Device</source>
        <translation>no audio device</translation>
    </message>
    <message>
        <source>kein Audio-Device</source>
        <translation>no audio device</translation>
    </message>
</context>
<context>
    <name>StatusProbe</name>
    <message>
        <source>The receiver answered the synchronization with code %1.</source>
        <translation>The receiver answered the synchronization with code %1.</translation>
    </message>
</context>
<context>
    <name>StdoutSink</name>
    <message>
        <source>stopped by Ctrl+C</source>
        <translation>stopped by Ctrl+C</translation>
    </message>
</context>
<context>
    <name>ToolTips</name>
    <message>
        <source>Ticked while the link to the receiver is up.</source>
        <translation>Ticked while the link to the receiver is up.</translation>
    </message>
    <message>
        <source>The receiver&apos;s LAN driver and software versions, read after every connection.</source>
        <translation>The receiver&apos;s LAN driver and software versions, read after every connection.</translation>
    </message>
    <message>
        <source>Install a receiver software image (*.KWF).</source>
        <translation>Install a receiver software image (*.KWF).</translation>
    </message>
    <message>
        <source>Install a LAN driver image (*.BIN).</source>
        <translation>Install a LAN driver image (*.BIN).</translation>
    </message>
    <message>
        <source>Install a firmware image (*.BIN).</source>
        <translation>Install a firmware image (*.BIN).</translation>
    </message>
    <message>
        <source>Choose the image to install. A .KWF or .BIN file dropped on the page is taken the same way.</source>
        <translation>Choose the image to install. A .KWF or .BIN file dropped on the page is taken the same way.</translation>
    </message>
    <message>
        <source>Install the chosen image. It cannot be stopped half-way: a receiver left with half an image may not start.</source>
        <translation>Install the chosen image. It cannot be stopped half-way: a receiver left with half an image may not start.</translation>
    </message>
    <message>
        <source>Ask the receiver again which image it runs, and its versions.</source>
        <translation>Ask the receiver again which image it runs, and its versions.</translation>
    </message>
    <message>
        <source>The receiver runs its factory image (it answers so).</source>
        <translation>The receiver runs its factory image (it answers so).</translation>
    </message>
    <message>
        <source>The receiver runs its receiver software (it answers so).</source>
        <translation>The receiver runs its receiver software (it answers so).</translation>
    </message>
    <message>
        <source>How much of the image has been sent.</source>
        <translation>How much of the image has been sent.</translation>
    </message>
    <message>
        <source>First column of the area on the receiver&apos;s screen.</source>
        <translation>First column of the area on the receiver&apos;s screen.</translation>
    </message>
    <message>
        <source>First row of the area on the receiver&apos;s screen.</source>
        <translation>First row of the area on the receiver&apos;s screen.</translation>
    </message>
    <message>
        <source>Width of the area, in columns.</source>
        <translation>Width of the area, in columns.</translation>
    </message>
    <message>
        <source>Height of the area, in rows.</source>
        <translation>Height of the area, in rows.</translation>
    </message>
    <message>
        <source>The whole screen of a VGA receiver: 640 x 480.</source>
        <translation>The whole screen of a VGA receiver: 640 x 480.</translation>
    </message>
    <message>
        <source>The whole screen of a WVGA receiver: 800 x 480.</source>
        <translation>The whole screen of a WVGA receiver: 800 x 480.</translation>
    </message>
    <message>
        <source>The diagram of a VGA receiver: 520 x 387 from row 93.</source>
        <translation>The diagram of a VGA receiver: 520 x 387 from row 93.</translation>
    </message>
    <message>
        <source>The diagram of a WVGA receiver: 648 x 387 from row 93.</source>
        <translation>The diagram of a WVGA receiver: 648 x 387 from row 93.</translation>
    </message>
    <message>
        <source>Colour of the frame around the picture. Click to choose another.</source>
        <translation>Colour of the frame around the picture. Click to choose another.</translation>
    </message>
    <message>
        <source>Copy the area of the receiver&apos;s screen once.</source>
        <translation>Copy the area of the receiver&apos;s screen once.</translation>
    </message>
    <message>
        <source>Stop the scan, or the live screen, after the column on its way.</source>
        <translation>Stop the scan, or the live screen, after the column on its way.</translation>
    </message>
    <message>
        <source>Put the whole picture on the clipboard.</source>
        <translation>Put the whole picture on the clipboard.</translation>
    </message>
    <message>
        <source>How much of the area has arrived.</source>
        <translation>How much of the area has arrived.</translation>
    </message>
    <message>
        <source>Scan the area again and again, as fast as the link allows, and show each picture once it is complete.</source>
        <translation>Scan the area again and again, as fast as the link allows, and show each picture once it is complete.</translation>
    </message>
    <message>
        <source>Pause of the live screen between two pictures.</source>
        <translation>Pause of the live screen between two pictures.</translation>
    </message>
    <message>
        <source>Keep every picture of the live screen as a numbered PNG file with its time.</source>
        <translation>Keep every picture of the live screen as a numbered PNG file with its time.</translation>
    </message>
    <message>
        <source>Choose the folder for recorded pictures.</source>
        <translation>Choose the folder for recorded pictures.</translation>
    </message>
    <message>
        <source>Read the list of recordings from the receiver.</source>
        <translation>Read the list of recordings from the receiver.</translation>
    </message>
    <message>
        <source>Copy the chosen recording into the folder chosen below.</source>
        <translation>Copy the chosen recording into the folder chosen below.</translation>
    </message>
    <message>
        <source>Send the .HEX file chosen in the file list to the receiver.</source>
        <translation>Send the .HEX file chosen in the file list to the receiver.</translation>
    </message>
    <message>
        <source>Sample type of the SigMF data file.</source>
        <translation>Sample type of the SigMF data file.</translation>
    </message>
    <message>
        <source>The folder that copies go into.</source>
        <translation>The folder that copies go into.</translation>
    </message>
    <message>
        <source>The files in that folder. Choose a WAV file to see its spectrogram, or drop a WAV or SigMF file on the page.</source>
        <translation>The files in that folder. Choose a WAV file to see its spectrogram, or drop a WAV or SigMF file on the page.</translation>
    </message>
    <message>
        <source>How much of the recording, or of the upload, has arrived.</source>
        <translation>How much of the recording, or of the upload, has arrived.</translation>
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
        <translation>LAN Driver</translation>
    </message>
    <message>
        <source>TQM/HBX Firmware</source>
        <translation>TQM/HBX Firmware</translation>
    </message>
    <message>
        <source>%1, %2 bytes in %3 packets</source>
        <translation>%1, %2 bytes in %3 packets</translation>
    </message>
    <message>
        <source>It stopped before the erase: the receiver&apos;s memory was not erased.</source>
        <translation>It stopped before the erase: the receiver&apos;s memory was not erased.</translation>
    </message>
    <message>
        <source>It stopped during the erase: nothing of the file was sent.</source>
        <translation>It stopped during the erase: nothing of the file was sent.</translation>
    </message>
    <message>
        <source>It stopped after the erase, at packet %1 of %2.</source>
        <translation>It stopped after the erase, at packet %1 of %2.</translation>
    </message>
    <message>
        <source>The receiver did not tell its versions after the update.</source>
        <translation>The receiver did not tell its versions after the update.</translation>
    </message>
    <message>
        <source>Versions after the update: %1</source>
        <translation>Versions after the update: %1</translation>
    </message>
    <message>
        <source>The versions did not change: %1</source>
        <translation>The versions did not change: %1</translation>
    </message>
    <message>
        <source>SHA-256 of the image: %1</source>
        <translation>SHA-256 of the image: %1</translation>
    </message>
</context>
<context>
    <name>UpdateStart</name>
    <message>
        <source>The file name &quot;%1&quot; is too short: its version is read from characters 9 and 10!</source>
        <translation>The file name &quot;%1&quot; is too short: its version is read from characters 9 and 10!</translation>
    </message>
    <message>
        <source>The file name &quot;%1&quot; has no version digit at character 10!</source>
        <translation>The file name &quot;%1&quot; has no version digit at character 10!</translation>
    </message>
    <message>
        <source>The versions of the device are not known: please synchronize first!</source>
        <translation>The versions of the device are not known: please synchronize first!</translation>
    </message>
    <message>
        <source>The software version of the device (%1) has no decimal digit at character 21!</source>
        <translation>The software version of the device (%1) has no decimal digit at character 21!</translation>
    </message>
    <message>
        <source>File contains older firmware than installed, do you really want to install the old version (could drive the Duvuri unaccessible)?</source>
        <translation>The file contains older firmware than the installed one. Do you really want to install the old version (it could make the Duvuri inaccessible)?</translation>
    </message>
    <message>
        <source>File contains old firmware not compatible with newer LAN driver, please install firmware Vx09 or higher! Continue?</source>
        <translation>The file contains old firmware that is not compatible with the newer LAN driver; please install firmware Vx09 or higher! Continue?</translation>
    </message>
    <message>
        <source>Firmware is not compatible with old LAN driver, please install LAN driver V03 or higher first! Continue?</source>
        <translation>The firmware is not compatible with the old LAN driver; please install LAN driver V03 or higher first! Continue?</translation>
    </message>
    <message>
        <source>No connection or file available!</source>
        <translation>No connection or file available!</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>No Target selected!</source>
        <translation>No target selected!</translation>
    </message>
    <message>
        <source>No  *.KWF File!</source>
        <translation>No *.KWF file!</translation>
    </message>
    <message>
        <source>No  *.BIN File!</source>
        <translation>No *.BIN file!</translation>
    </message>
    <message>
        <source>The update would start: %1. Nothing was sent to the receiver.</source>
        <translation>The update would start: %1. Nothing was sent to the receiver.</translation>
    </message>
</context>
<context>
    <name>WavFile</name>
    <message>
        <source>cannot read the file</source>
        <translation>cannot read the file</translation>
    </message>
    <message>
        <source>too short for a WAV file</source>
        <translation>too short for a WAV file</translation>
    </message>
    <message>
        <source>not a WAV file</source>
        <translation>not a WAV file</translation>
    </message>
    <message>
        <source>truncated ds64 chunk</source>
        <translation>truncated ds64 chunk</translation>
    </message>
    <message>
        <source>truncated format chunk</source>
        <translation>truncated format chunk</translation>
    </message>
    <message>
        <source>not PCM audio (format %1)</source>
        <translation>not PCM audio (format %1)</translation>
    </message>
    <message>
        <source>sample data before the format chunk</source>
        <translation>sample data before the format chunk</translation>
    </message>
    <message>
        <source>%1 channels; the recordings have 2 (I and Q)</source>
        <translation>%1 channels; the recordings have 2 (I and Q)</translation>
    </message>
    <message>
        <source>%1-bit samples; 16, 24 or 32 expected</source>
        <translation>%1-bit samples; 16, 24 or 32 expected</translation>
    </message>
    <message>
        <source>sample rate 0</source>
        <translation>sample rate 0</translation>
    </message>
    <message>
        <source>no sample data</source>
        <translation>no sample data</translation>
    </message>
    <message>
        <source>no format chunk</source>
        <translation>no format chunk</translation>
    </message>
    <message>
        <source>%1 is cut short: its header promises %2 frames, the file holds %3; only those are used</source>
        <translation>%1 is cut short: its header promises %2 frames, the file holds %3; only those are used</translation>
    </message>
    <message>
        <source>%1: its header gives a data size of 0 (a copy whose header was never finished); the %2 frames that follow it are used</source>
        <translation>%1: its header gives a data size of 0 (a copy whose header was never finished); the %2 frames that follow it are used</translation>
    </message>
</context>
<context>
    <name>i18n</name>
    <message>
        <source>unknown language %1: use en, de or C</source>
        <translation>unknown language %1: use en, de or C</translation>
    </message>
</context>
<context>
    <name>vkt::DisplayPage</name>
    <message>
        <source>Area</source>
        <translation>Area</translation>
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
        <translation>W:</translation>
    </message>
    <message>
        <source>H:</source>
        <translation>H:</translation>
    </message>
    <message>
        <source>Full VGA</source>
        <translation>Full VGA</translation>
    </message>
    <message>
        <source>Full WVGA</source>
        <translation>Full WVGA</translation>
    </message>
    <message>
        <source>Diagram VGA</source>
        <translation>Diagram VGA</translation>
    </message>
    <message>
        <source>Diagram WVGA</source>
        <translation>Diagram WVGA</translation>
    </message>
    <message>
        <source>Frame:</source>
        <translation>Frame:</translation>
    </message>
    <message>
        <source>Column:</source>
        <translation>Column:</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>To Clipboard</source>
        <translation>To Clipboard</translation>
    </message>
    <message>
        <source>Bilddatei (*.BMP)</source>
        <translation>Bitmap file (*.BMP)</translation>
    </message>
    <message>
        <source>Frame colour</source>
        <translation>Frame colour</translation>
    </message>
    <message>
        <source>Picture copied to the clipboard.</source>
        <translation>Picture copied to the clipboard.</translation>
    </message>
    <message>
        <source>Bitmap saved</source>
        <translation>Bitmap saved</translation>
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
Click to open its folder.</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>Took</source>
        <translation>Took</translation>
    </message>
    <message>
        <source>What</source>
        <translation>What</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
</context>
<context>
    <name>vkt::HistoryPane</name>
    <message>
        <source>History</source>
        <translation>History</translation>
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
        <translation>Interface program for VKT30/31</translation>
    </message>
    <message>
        <source>vktlink project
PC interface for the VKT30/VKT31 receivers</source>
        <translation>vktlink project
PC interface for the VKT30/VKT31 receivers</translation>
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
        <translation>Record</translation>
    </message>
    <message>
        <source>Folder for recorded pictures</source>
        <translation>Folder for recorded pictures</translation>
    </message>
    <message>
        <source>Recording into %1</source>
        <translation>Recording into %1</translation>
    </message>
    <message>
        <source>Pictures: %1</source>
        <translation>Pictures: %1</translation>
    </message>
    <message>
        <source>%1 a second</source>
        <translation>%1 a second</translation>
    </message>
    <message>
        <source>%1 recorded</source>
        <translation>%1 recorded</translation>
    </message>
</context>
<context>
    <name>vkt::MainWindow</name>
    <message>
        <source>WLAN Interface to VKT 30/31</source>
        <translation>WLAN Interface to VKT 30/31</translation>
    </message>
    <message>
        <source>Update Software</source>
        <translation>Update Software</translation>
    </message>
    <message>
        <source>Display Copy</source>
        <translation>Display Copy</translation>
    </message>
    <message>
        <source>VKT17E</source>
        <translation>VKT17E</translation>
    </message>
    <message>
        <source>Speicherplätze</source>
        <translation>Memory Slots</translation>
    </message>
    <message>
        <source>Recorder</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>WLAN Access to Device:</source>
        <translation>WLAN Access to Device:</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <translation>&amp;Interface</translation>
    </message>
    <message>
        <source>Find &amp;WLAN Connection</source>
        <translation>Find &amp;WLAN Connection</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Close application?</source>
        <translation>Close application?</translation>
    </message>
    <message>
        <source>%1 is running.</source>
        <translation>%1 is running.</translation>
    </message>
    <message>
        <source>%1 are running.</source>
        <translation>%1 are running.</translation>
    </message>
    <message>
        <source>Stopping it now can leave the receiver unusable.</source>
        <translation>Stopping it now can leave the receiver unusable.</translation>
    </message>
    <message>
        <source>Close the application anyway?</source>
        <translation>Close the application anyway?</translation>
    </message>
    <message>
        <source>Close the application and stop it?</source>
        <translation>Close the application and stop it?</translation>
    </message>
    <message>
        <source>The receiver is looked for at %1, port %2.</source>
        <translation>The receiver is looked for at %1, port %2.</translation>
    </message>
    <message>
        <source>Another program has taken the receiver. Trying again in %1 s.</source>
        <translation>Another program has taken the receiver. Trying again in %1 s.</translation>
    </message>
    <message>
        <source>No receiver at %1. Join its WLAN, then use Interface &gt; Find WLAN Connection.</source>
        <translation>No receiver at %1. Join its WLAN, then use Interface &gt; Find WLAN Connection.</translation>
    </message>
    <message>
        <source>Another program has taken the receiver. Trying again now.</source>
        <translation>Another program has taken the receiver. Trying again now.</translation>
    </message>
    <message>
        <source>The connection to the receiver was lost. Connecting again…</source>
        <translation>The connection to the receiver was lost. Connecting again…</translation>
    </message>
    <message>
        <source>The receiver no longer answers. Connecting again…</source>
        <translation>The receiver no longer answers. Connecting again…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>Find WLAN Connection</source>
        <translation>Find WLAN Connection</translation>
    </message>
    <message>
        <source>Connected to %1.</source>
        <translation>Connected to %1.</translation>
    </message>
    <message>
        <source>No receiver at %1.</source>
        <translation>No receiver at %1.</translation>
    </message>
</context>
<context>
    <name>vkt::MemoryPage</name>
    <message>
        <source>Datei:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Speicherplätze:</source>
        <translation>Memory slots:</translation>
    </message>
    <message>
        <source>Laden vom VKT33</source>
        <translation>Load from VKT33</translation>
    </message>
    <message>
        <source>Bytes:</source>
        <translation>Bytes:</translation>
    </message>
    <message>
        <source>Speichern im VKT33</source>
        <translation>Save in VKT33</translation>
    </message>
    <message>
        <source>Alles Löschen</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Memory file *.Mem|*.Mem</source>
        <translation>Memory slot file *.Mem|*.Mem</translation>
    </message>
    <message>
        <source>Speicherplatz-Datei (*.Mem)</source>
        <translation>Memory slot file (*.Mem)</translation>
    </message>
    <message>
        <source>Slot file opened</source>
        <translation>Slot file opened</translation>
    </message>
    <message>
        <source>%1 was not opened.</source>
        <translation>%1 was not opened.</translation>
    </message>
    <message>
        <source>Slot file saved</source>
        <translation>Slot file saved</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 was not saved.</translation>
    </message>
    <message>
        <source>Slots read from the receiver</source>
        <translation>Slots read from the receiver</translation>
    </message>
    <message>
        <source>%1 of %2 slots.</source>
        <translation>%1 of %2 slots.</translation>
    </message>
    <message>
        <source>Slots written to the receiver</source>
        <translation>Slots written to the receiver</translation>
    </message>
    <message>
        <source>Slots cleared on the receiver</source>
        <translation>Slots cleared on the receiver</translation>
    </message>
</context>
<context>
    <name>vkt::ProgressNote</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>%1 of %2 columns</source>
        <translation>%1 of %2 columns</translation>
    </message>
    <message>
        <source>%1 of %2 slots</source>
        <translation>%1 of %2 slots</translation>
    </message>
</context>
<context>
    <name>vkt::RecorderPage</name>
    <message>
        <source>Load List</source>
        <translation>Load List</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Copy File</translation>
    </message>
    <message>
        <source>Decompress to WAV</source>
        <translation>Decompress to WAV</translation>
    </message>
    <message>
        <source>Swap L/R (Invert Spectrum)</source>
        <translation>Swap L/R (Invert Spectrum)</translation>
    </message>
    <message>
        <source>Compression Rate:</source>
        <translation>Compression Rate:</translation>
    </message>
    <message>
        <source>Upload File</source>
        <translation>Upload File</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Also save SigMF (for SDR software)</source>
        <translation>Also save SigMF (for SDR software)</translation>
    </message>
    <message>
        <source>Writes NAME.sigmf-data and NAME.sigmf-meta beside every decoded WAV file.</source>
        <translation>Writes NAME.sigmf-data and NAME.sigmf-meta beside every decoded WAV file.</translation>
    </message>
    <message>
        <source>Choose a WAV file to see its spectrogram.</source>
        <translation>Choose a WAV file to see its spectrogram.</translation>
    </message>
    <message>
        <source>No spectrogram: %1</source>
        <translation>No spectrogram: %1</translation>
    </message>
    <message>
        <source>SigMF not saved: %1</source>
        <translation>SigMF not saved: %1</translation>
    </message>
    <message>
        <source>Computing the spectrogram ...</source>
        <translation>Computing the spectrogram ...</translation>
    </message>
    <message>
        <source>%1 to %2 MHz</source>
        <translation>%1 to %2 MHz</translation>
    </message>
    <message>
        <source>centre ±%1 kHz</source>
        <translation>centre ±%1 kHz</translation>
    </message>
    <message>
        <source>%1, %2 s: frequency across, time down</source>
        <translation>%1, %2 s: frequency across, time down</translation>
    </message>
    <message>
        <source>cf32_le: 32-bit floats, read by SDR programs; ci16_le: the top 16 bits of each sample; ci32_le: 32-bit integers, every bit.</source>
        <translation>cf32_le: 32-bit floats, read by SDR programs; ci16_le: the top 16 bits of each sample; ci32_le: 32-bit integers, every bit.</translation>
    </message>
    <message>
        <source>cf32_le (float)</source>
        <translation>cf32_le (float)</translation>
    </message>
    <message>
        <source>ci16_le (16 bit)</source>
        <translation>ci16_le (16 bit)</translation>
    </message>
    <message>
        <source>ci32_le (32 bit)</source>
        <translation>ci32_le (32 bit)</translation>
    </message>
    <message>
        <source>This recording holds raw data: it is saved as a .HEX file.</source>
        <translation>This recording holds raw data: it is saved as a .HEX file.</translation>
    </message>
</context>
<context>
    <name>vkt::Session</name>
    <message>
        <source>Access Point VKT3x not found!</source>
        <translation>Access Point VKT3x not found!</translation>
    </message>
    <message>
        <source>Timeout: Device doesn&apos;t respond!</source>
        <translation>Timeout: Device doesn&apos;t respond!</translation>
    </message>
    <message>
        <source>Error on reading!</source>
        <translation>Error reading!</translation>
    </message>
    <message>
        <source>The connection to the receiver was lost.</source>
        <translation>The connection to the receiver was lost.</translation>
    </message>
</context>
<context>
    <name>vkt::SpectrogramLabel</name>
    <message>
        <source>Point at the spectrogram to read frequency, time and level; click to open it full size.</source>
        <translation>Point at the spectrogram to read frequency, time and level; click to open it full size.</translation>
    </message>
</context>
<context>
    <name>vkt::SpectrumPage</name>
    <message>
        <source>Sample: 0</source>
        <translation>Sample: 0</translation>
    </message>
    <message>
        <source>Samplerate: 0</source>
        <translation>Sample rate: 0</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Spektrum mit Messgenauigkeit</source>
        <translation>Spectrum with measurement accuracy</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Verwendung möglich</source>
        <translation>Usable</translation>
    </message>
</context>
<context>
    <name>vkt::StreamFile</name>
    <message>
        <source>Unsupported open mode</source>
        <translation>Unsupported open mode</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Not open</source>
        <translation>Not open</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelled</translation>
    </message>
</context>
<context>
    <name>vkt::UpdatePage</name>
    <message>
        <source>Update Firmware</source>
        <translation>Update Firmware</translation>
    </message>
    <message>
        <source>VKT Software</source>
        <translation>VKT Software</translation>
    </message>
    <message>
        <source>LAN Driver</source>
        <translation>LAN Driver</translation>
    </message>
    <message>
        <source>TQM/HBX Firmware</source>
        <translation>TQM/HBX Firmware</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Bytes sent:</source>
        <translation>Bytes sent:</translation>
    </message>
    <message>
        <source>Factory Image active</source>
        <translation>Factory Image active</translation>
    </message>
    <message>
        <source>VKT Software active</source>
        <translation>VKT Software active</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Synchronize</translation>
    </message>
    <message>
        <source>Duvuri Software *.Kwf|*.Kwf</source>
        <translation>Duvuri Software *.Kwf|*.Kwf</translation>
    </message>
    <message>
        <source>LAN Driver *.Bin|*.Bin</source>
        <translation>LAN Driver *.Bin|*.Bin</translation>
    </message>
    <message>
        <source>TQM/HBX Firmware *.Bin|*.Bin</source>
        <translation>TQM/HBX Firmware *.Bin|*.Bin</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Start sends: %1</source>
        <translation>Start sends: %1</translation>
    </message>
</context>
<context>
    <name>vkt::UpdateTransfer</name>
    <message>
        <source>Clearing memory:</source>
        <translation>Clearing memory:</translation>
    </message>
    <message>
        <source>Bytes sent:</source>
        <translation>Bytes sent:</translation>
    </message>
    <message>
        <source>File cannot be loaded into VKT!</source>
        <translation>File cannot be loaded into VKT!</translation>
    </message>
    <message>
        <source>File transfer finished successfully!</source>
        <translation>File transfer finished successfully!</translation>
    </message>
    <message>
        <source>Connection to the device lost: File cannot be loaded into VKT!</source>
        <translation>Connection to the device lost: the file cannot be loaded into VKT!</translation>
    </message>
    <message>
        <source>The file is empty: nothing to load into VKT!</source>
        <translation>The file is empty: nothing to load into VKT!</translation>
    </message>
    <message>
        <source>The file is too large for VKT (4 GiB at most)!</source>
        <translation>The file is too large for VKT (4 GiB at most)!</translation>
    </message>
    <message>
        <source>The transfer was stopped: the receiver may not start until the file is loaded again.</source>
        <translation>The transfer was stopped: the receiver may not start until the file is loaded again.</translation>
    </message>
</context>
<context>
    <name>vktctl</name>
    <message>
        <source>[answered Yes]</source>
        <translation>[answered Yes]</translation>
    </message>
    <message>
        <source>[answered No]</source>
        <translation>[answered No]</translation>
    </message>
    <message>
        <source>Receiver not reachable at %1:%2</source>
        <translation>Receiver not reachable at %1:%2</translation>
    </message>
    <message>
        <source>--flags takes a format byte 0..255, decimal or 0x-hex, not %1</source>
        <translation>--flags takes a format byte 0..255, decimal or 0x-hex, not %1</translation>
    </message>
    <message>
        <source>decode: cannot read %1: %2</source>
        <translation>decode: cannot read %1: %2</translation>
    </message>
    <message>
        <source>decode: %1 is larger than any recording can be</source>
        <translation>decode: %1 is larger than any recording can be</translation>
    </message>
    <message>
        <source>decode: format byte 0x%1 names no known layout; decoding it as audio at %2 samples/s</source>
        <translation>decode: format byte 0x%1 names no known layout; decoding it as audio at %2 samples/s</translation>
    </message>
    <message>
        <source>decode: cannot write %1: %2</source>
        <translation>decode: cannot write %1: %2</translation>
    </message>
    <message>
        <source>decode</source>
        <translation>decode</translation>
    </message>
    <message>
        <source>decode: %1 bytes after the last whole block of %2 bytes were left over</source>
        <translation>decode: %1 bytes after the last whole block of %2 bytes were left over</translation>
    </message>
    <message>
        <source>decode: format byte 0x%1 sets both layout bits 2 and 0; bit 0 was ignored</source>
        <translation>decode: format byte 0x%1 sets both layout bits 2 and 0; bit 0 was ignored</translation>
    </message>
    <message>
        <source>bitmap</source>
        <translation>bitmap</translation>
    </message>
    <message>
        <source>raw words</source>
        <translation>raw words</translation>
    </message>
    <message>
        <source>%1: %2 blocks decoded, %3</source>
        <translation>%1: %2 blocks decoded, %3</translation>
    </message>
    <message>
        <source>give ROW or --all, one of them</source>
        <translation>give ROW or --all, one of them</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>Column: %1 of %2</source>
        <translation>Column: %1 of %2</translation>
    </message>
    <message>
        <source>-o FILE.bmp is required</source>
        <translation>-o FILE.bmp is required</translation>
    </message>
    <message>
        <source>unknown preset %1</source>
        <translation>unknown preset %1</translation>
    </message>
    <message>
        <source>--area takes four whole numbers X,Y,W,H, not %1</source>
        <translation>--area takes four whole numbers X,Y,W,H, not %1</translation>
    </message>
    <message>
        <source>--frame takes a colour RRGGBB in hexadecimal, not %1</source>
        <translation>--frame takes a colour RRGGBB in hexadecimal, not %1</translation>
    </message>
    <message>
        <source>scan: cannot write %1: %2</source>
        <translation>scan: cannot write %1: %2</translation>
    </message>
    <message>
        <source>Bytes: %1</source>
        <translation>Bytes: %1</translation>
    </message>
    <message>
        <source>%1 slots read into %2</source>
        <translation>%1 slots read into %2</translation>
    </message>
    <message>
        <source>%1 is not a complete memory-slot file; nothing was sent.</source>
        <translation>%1 is not a complete memory-slot file; nothing was sent.</translation>
    </message>
    <message>
        <source>%1 slots written from %2</source>
        <translation>%1 slots written from %2</translation>
    </message>
    <message>
        <source>%1 slots cleared</source>
        <translation>%1 slots cleared</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>unknown action %1</translation>
    </message>
    <message>
        <source>wrong arguments for %1</source>
        <translation>wrong arguments for %1</translation>
    </message>
    <message>
        <source>slots read: no such folder for %1</source>
        <translation>slots read: no such folder for %1</translation>
    </message>
    <message>
        <source>Bytes sent:</source>
        <translation>Bytes sent:</translation>
    </message>
    <message>
        <source>unknown target: %1</source>
        <translation>unknown target: %1</translation>
    </message>
    <message>
        <source>The receiver did not answer the synchronization.</source>
        <translation>The receiver did not answer the synchronization.</translation>
    </message>
    <message>
        <source>Uploading %1</source>
        <translation>Uploading %1</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>show this help</translation>
    </message>
    <message>
        <source>receiver address (env VKT_HOST; default %1)</source>
        <translation>receiver address (env VKT_HOST; default %1)</translation>
    </message>
    <message>
        <source>receiver TCP port (env VKT_PORT; default %1)</source>
        <translation>receiver TCP port (env VKT_PORT; default %1)</translation>
    </message>
    <message>
        <source>no progress line (it is shown only when stderr is a terminal,
or on any stderr with VKT_PROGRESS=1)</source>
        <translation>no progress line (it is shown only when stderr is a terminal,
or on any stderr with VKT_PROGRESS=1)</translation>
    </message>
    <message>
        <source>run against the built-in receiver emulator on loopback</source>
        <translation>run against the built-in receiver emulator on loopback</translation>
    </message>
    <message>
        <source>append a timestamped hex log of every command and frame to FILE</source>
        <translation>append a timestamped hex log of every command and frame to FILE</translation>
    </message>
    <message>
        <source>language of the texts: en English, de German, C the program&apos;s own
(default: from LC_ALL, LC_MESSAGES or LANG)</source>
        <translation>language of the texts: en English, de German, C the program&apos;s own
(default: from LC_ALL, LC_MESSAGES or LANG)</translation>
    </message>
    <message>
        <source>show this help; after a command, the command&apos;s help</source>
        <translation>show this help; after a command, the command&apos;s help</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>show the version</translation>
    </message>
    <message>
        <source>Probe which image the receiver runs and read its versions.</source>
        <translation>Probe which image the receiver runs and read its versions.</translation>
    </message>
    <message>
        <source>Install a receiver software image, a LAN driver or a firmware image.</source>
        <translation>Install a receiver software image, a LAN driver or a firmware image.</translation>
    </message>
    <message>
        <source>the image: *.KWF for software, *.BIN for the LAN driver or firmware</source>
        <translation>the image: *.KWF for software, *.BIN for the LAN driver or firmware</translation>
    </message>
    <message>
        <source>what FILE is</source>
        <translation>what FILE is</translation>
    </message>
    <message>
        <source>answer Yes to the version questions (otherwise they are answered No)</source>
        <translation>answer Yes to the version questions (otherwise they are answered No)</translation>
    </message>
    <message>
        <source>Load the list of recordings: one line per entry, &lt;row&gt;&lt;TAB&gt;&lt;entry&gt;.</source>
        <translation>Load the list of recordings: one line per entry, &lt;row&gt;&lt;TAB&gt;&lt;entry&gt;.</translation>
    </message>
    <message>
        <source>Rows count from 0. Control characters in an entry are printed as escapes.</source>
        <translation>Rows count from 0. Control characters in an entry are printed as escapes.</translation>
    </message>
    <message>
        <source>Copy recordings into files, decoded or raw.</source>
        <translation>Copy recordings into files, decoded or raw.</translation>
    </message>
    <message>
        <source>the recording&apos;s row in `vktctl list`</source>
        <translation>the recording&apos;s row in `vktctl list`</translation>
    </message>
    <message>
        <source>every row</source>
        <translation>every row</translation>
    </message>
    <message>
        <source>target folder (default: the current folder)</source>
        <translation>target folder (default: the current folder)</translation>
    </message>
    <message>
        <source>save the raw data, undecoded (.HEX)</source>
        <translation>save the raw data, undecoded (.HEX)</translation>
    </message>
    <message>
        <source>swap left and right</source>
        <translation>swap left and right</translation>
    </message>
    <message>
        <source>replace existing files (otherwise they are kept, exit 1)</source>
        <translation>replace existing files (otherwise they are kept, exit 1)</translation>
    </message>
    <message>
        <source>Upload a .HEX file to the receiver.</source>
        <translation>Upload a .HEX file to the receiver.</translation>
    </message>
    <message>
        <source>the file to upload</source>
        <translation>the file to upload</translation>
    </message>
    <message>
        <source>Read, write or clear the 63 memory slots.</source>
        <translation>Read, write or clear the 63 memory slots.</translation>
    </message>
    <message>
        <source>what to do</source>
        <translation>what to do</translation>
    </message>
    <message>
        <source>write: the slot file to send</source>
        <translation>write: the slot file to send</translation>
    </message>
    <message>
        <source>read: the slot file to save</source>
        <translation>read: the slot file to save</translation>
    </message>
    <message>
        <source>clear: answer Yes to the question (otherwise it is answered No)</source>
        <translation>clear: answer Yes to the question (otherwise it is answered No)</translation>
    </message>
    <message>
        <source>Offline: decode a raw copy (.HEX) into a WAV file, or a bitmap for screens.</source>
        <translation>Offline: decode a raw copy (.HEX) into a WAV file, or a bitmap for screens.</translation>
    </message>
    <message>
        <source>the raw copy, as `download --raw` saves it</source>
        <translation>the raw copy, as `download --raw` saves it</translation>
    </message>
    <message>
        <source>the recording&apos;s format byte, 0..255, decimal or 0x-hex</source>
        <translation>the recording&apos;s format byte, 0..255, decimal or 0x-hex</translation>
    </message>
    <message>
        <source>the file to write</source>
        <translation>the file to write</translation>
    </message>
    <message>
        <source>The format byte is the byte after 0d 02 00 in the first frame after the download
request (see --trace). No receiver is needed.</source>
        <translation>The format byte is the byte after 0d 02 00 in the first frame after the download
request (see --trace). No receiver is needed.</translation>
    </message>
    <message>
        <source>full-vga, full-wvga (the default), diagram-vga or diagram-wvga</source>
        <translation>full-vga, full-wvga (the default), diagram-vga or diagram-wvga</translation>
    </message>
    <message>
        <source>the rectangle, clamped as the page clamps it; may be repeated</source>
        <translation>the rectangle, clamped as the page clamps it; may be repeated</translation>
    </message>
    <message>
        <source>colour of the frame around the picture</source>
        <translation>colour of the frame around the picture</translation>
    </message>
    <message>
        <source>Usage: %1

%2
</source>
        <translation>Usage: %1

%2
</translation>
    </message>
    <message>
        <source>
Arguments:
</source>
        <translation>
Arguments:
</translation>
    </message>
    <message>
        <source>
Options:
</source>
        <translation>
Options:
</translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation>usage: %1</translation>
    </message>
    <message>
        <source>--%1 is required</source>
        <translation>--%1 is required</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>unexpected argument %1</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>unknown command: %1</source>
        <translation>unknown command: %1</translation>
    </message>
    <message>
        <source>Stopped by Ctrl+C.</source>
        <translation>Stopped by Ctrl+C.</translation>
    </message>
    <message>
        <source>-o names a folder: give the output file&apos;s name</source>
        <translation>-o names a folder: give the output file&apos;s name</translation>
    </message>
    <message>
        <source>format byte 0x%1 is %2, not audio: name the output otherwise than .WAV</source>
        <translation>format byte 0x%1 is %2, not audio: name the output otherwise than .WAV</translation>
    </message>
    <message>
        <source>a screen image</source>
        <translation>a screen image</translation>
    </message>
    <message>
        <source>raw 32-bit words</source>
        <translation>raw 32-bit words</translation>
    </message>
    <message>
        <source>format byte 0x%1 is no screen image: name the output otherwise than .BMP</source>
        <translation>format byte 0x%1 is no screen image: name the output otherwise than .BMP</translation>
    </message>
    <message>
        <source>Stopped by Ctrl+C: %1 was not written.</source>
        <translation>Stopped by Ctrl+C: %1 was not written.</translation>
    </message>
    <message>
        <source>decode: %1</source>
        <translation>decode: %1</translation>
    </message>
    <message>
        <source>ROW must be a row number from 0 on, not %1</source>
        <translation>ROW must be a row number from 0 on, not %1</translation>
    </message>
    <message>
        <source>--image takes one screen recording, not --all</source>
        <translation>--image takes one screen recording, not --all</translation>
    </message>
    <message>
        <source>--image draws the screen; --raw does not</source>
        <translation>--image draws the screen; --raw does not</translation>
    </message>
    <message>
        <source>--image names a folder: give the bitmap&apos;s file name</source>
        <translation>--image names a folder: give the bitmap&apos;s file name</translation>
    </message>
    <message>
        <source>--image takes a file name ending in .bmp, not %1</source>
        <translation>--image takes a file name ending in .bmp, not %1</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>download: %1</source>
        <translation>download: %1</translation>
    </message>
    <message>
        <source>%1 exists and was kept (--overwrite replaces it).</source>
        <translation>%1 exists and was kept (--overwrite replaces it).</translation>
    </message>
    <message>
        <source>Row %1: %2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>recording</source>
        <translation>recording</translation>
    </message>
    <message>
        <source>recordings</source>
        <translation>recordings</translation>
    </message>
    <message>
        <source>Stopped by Ctrl+C: %1 of %2 %3 copied.</source>
        <translation>Stopped by Ctrl+C: %1 of %2 %3 copied.</translation>
    </message>
    <message>
        <source>%1 of %2 %3 failed</source>
        <translation>%1 of %2 %3 failed</translation>
    </message>
    <message>
        <source>The receiver lists no recordings.</source>
        <translation>The receiver lists no recordings.</translation>
    </message>
    <message>
        <source>All %1 %2 copied.</source>
        <translation>All %1 %2 copied.</translation>
    </message>
    <message>
        <source>-o names a folder: give the picture&apos;s file name</source>
        <translation>-o names a folder: give the picture&apos;s file name</translation>
    </message>
    <message>
        <source>-o takes a file name ending in .bmp or .png, not %1</source>
        <translation>-o takes a file name ending in .bmp or .png, not %1</translation>
    </message>
    <message>
        <source>sigmf</source>
        <translation>sigmf</translation>
    </message>
    <message>
        <source>sigmf: %1</source>
        <translation>sigmf: %1</translation>
    </message>
    <message>
        <source>%1 of %2 files failed</source>
        <translation>%1 of %2 files failed</translation>
    </message>
    <message>
        <source>SigMF recording written beside %1</source>
        <translation>SigMF recording written beside %1</translation>
    </message>
    <message>
        <source>SigMF recordings written beside all %1 files</source>
        <translation>SigMF recordings written beside all %1 files</translation>
    </message>
    <message>
        <source>-o names a folder: give the slot file&apos;s name</source>
        <translation>-o names a folder: give the slot file&apos;s name</translation>
    </message>
    <message>
        <source>--fft takes a power of two from %1 to %2, not %3</source>
        <translation>--fft takes a power of two from %1 to %2, not %3</translation>
    </message>
    <message>
        <source>spectrogram: cannot read %1: %2</source>
        <translation>spectrogram: cannot read %1: %2</translation>
    </message>
    <message>
        <source>spectrogram</source>
        <translation>spectrogram</translation>
    </message>
    <message>
        <source>spectrogram: %1: %2</source>
        <translation>spectrogram: %1: %2</translation>
    </message>
    <message>
        <source>spectrogram: cannot write %1: %2</source>
        <translation>spectrogram: cannot write %1: %2</translation>
    </message>
    <message>
        <source>%1: spectrogram of %2 saved</source>
        <translation>%1: spectrogram of %2 saved</translation>
    </message>
    <message>
        <source>The receiver runs its factory image</source>
        <translation>The receiver runs its factory image</translation>
    </message>
    <message>
        <source>The receiver runs its software</source>
        <translation>The receiver runs its software</translation>
    </message>
    <message>
        <source>; its versions did not arrive within %1 s.</source>
        <translation>; its versions did not arrive within %1 s.</translation>
    </message>
    <message>
        <source>Nothing was installed: a question was answered No (--yes answers Yes).</source>
        <translation>Nothing was installed: a question was answered No (--yes answers Yes).</translation>
    </message>
    <message>
        <source>%1 is a folder, not a .HEX file</source>
        <translation>%1 is a folder, not a .HEX file</translation>
    </message>
    <message>
        <source>Prints &quot;image: software&quot; or &quot;image: factory&quot;, then &quot;version: ...&quot; once the receiver
has sent its versions (&quot;image: none&quot; and exit 1 when it did not answer the
synchronization).</source>
        <translation>Prints &quot;image: software&quot; or &quot;image: factory&quot;, then &quot;version: ...&quot; once the receiver
has sent its versions (&quot;image: none&quot; and exit 1 when it did not answer the
synchronization).</translation>
    </message>
    <message>
        <source>save the screen recording in ROW as this bitmap</source>
        <translation>save the screen recording in ROW as this bitmap</translation>
    </message>
    <message>
        <source>also write a SigMF recording beside every decoded WAV (see sigmf)</source>
        <translation>also write a SigMF recording beside every decoded WAV (see sigmf)</translation>
    </message>
    <message>
        <source>also write a SigMF recording beside the WAV (see sigmf)</source>
        <translation>also write a SigMF recording beside the WAV (see sigmf)</translation>
    </message>
    <message>
        <source>Copy the receiver&apos;s screen, or a rectangle of it, into a bitmap or PNG.</source>
        <translation>Copy the receiver&apos;s screen, or a rectangle of it, into a bitmap or PNG.</translation>
    </message>
    <message>
        <source>the picture to write: a bitmap (.bmp) or PNG (.png)</source>
        <translation>the picture to write: a bitmap (.bmp) or PNG (.png)</translation>
    </message>
    <message>
        <source>Offline: write a SigMF recording beside each decoded WAV, for SDR software.</source>
        <translation>Offline: write a SigMF recording beside each decoded WAV, for SDR software.</translation>
    </message>
    <message>
        <source>decoded recordings: in-phase left, quadrature right</source>
        <translation>decoded recordings: in-phase left, quadrature right</translation>
    </message>
    <message>
        <source>Offline: draw a decoded recording&apos;s spectrogram into a PNG picture.</source>
        <translation>Offline: draw a decoded recording&apos;s spectrogram into a PNG picture.</translation>
    </message>
    <message>
        <source>the picture to write</source>
        <translation>the picture to write</translation>
    </message>
    <message>
        <source>transform length, a power of two from 16 to 65536 (default 1024)</source>
        <translation>transform length, a power of two from 16 to 65536 (default 1024)</translation>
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
        <translation>Usage: vktctl %1 COMMAND [ARGS]

Global options (before the command):
%2
Commands:
%3
`vktctl COMMAND --help` describes a command&apos;s arguments and options.
Data (list lines, paths of saved files, image: and version: lines) goes to stdout, messages to
stderr; the last line on stderr is the command&apos;s result.
Exit codes: 0 success, 1 the operation failed, 2 usage or input error, 3 receiver not reachable,
130 stopped by Ctrl+C.
</translation>
    </message>
    <message>
        <source>Stopping the update now can leave the receiver unusable. Press Ctrl+C again to stop it anyway.</source>
        <translation>Stopping the update now can leave the receiver unusable. Press Ctrl+C again to stop it anyway.</translation>
    </message>
    <message>
        <source>Recording %1 is no screen recording: --image takes only rows of type &quot;S &quot;; nothing was copied.</source>
        <translation>Recording %1 is no screen recording: --image takes only rows of type &quot;S &quot;; nothing was copied.</translation>
    </message>
    <message>
        <source>--sigmf: format byte 0x%1 is no audio; only audio recordings have samples for SDR software</source>
        <translation>--sigmf: format byte 0x%1 is no audio; only audio recordings have samples for SDR software</translation>
    </message>
    <message>
        <source>decode: %1 would be written over the input %2; nothing was written</source>
        <translation>decode: %1 would be written over the input %2; nothing was written</translation>
    </message>
    <message>
        <source>decode: %1; nothing was written</source>
        <translation>decode: %1; nothing was written</translation>
    </message>
    <message>
        <source>decode: %1 holds no whole block of %2 bytes (%3 bytes in all); nothing was written</source>
        <translation>decode: %1 holds no whole block of %2 bytes (%3 bytes in all); nothing was written</translation>
    </message>
    <message>
        <source>download: --sigmf writes no SigMF pair for a raw copy (--raw): only decoded audio has samples for SDR software</source>
        <translation>download: --sigmf writes no SigMF pair for a raw copy (--raw): only decoded audio has samples for SDR software</translation>
    </message>
    <message>
        <source>Row %1: no SigMF pair: %2 holds no audio samples for SDR software</source>
        <translation>Row %1: no SigMF pair: %2 holds no audio samples for SDR software</translation>
    </message>
    <message>
        <source>the screen recording</source>
        <translation>the screen recording</translation>
    </message>
    <message>
        <source>--datatype takes %1, not %2</source>
        <translation>--datatype takes %1, not %2</translation>
    </message>
    <message>
        <source>%1 and %2 are one file; a SigMF pair would be written twice</source>
        <translation>%1 and %2 are one file; a SigMF pair would be written twice</translation>
    </message>
    <message>
        <source>the SigMF pair of %1 would be written over %2</source>
        <translation>the SigMF pair of %1 would be written over %2</translation>
    </message>
    <message>
        <source>%1 and %2 would both write %3</source>
        <translation>%1 and %2 would both write %3</translation>
    </message>
    <message>
        <source>sigmf: %1; nothing was written</source>
        <translation>sigmf: %1; nothing was written</translation>
    </message>
    <message>
        <source>--range takes LOW:HIGH in dBFS, LOW below HIGH (for example -100:-20), not %1</source>
        <translation>--range takes LOW:HIGH in dBFS, LOW below HIGH (for example -100:-20), not %1</translation>
    </message>
    <message>
        <source>the picture is written as PNG: -o takes a name ending in .png, not %1</source>
        <translation>the picture is written as PNG: -o takes a name ending in .png, not %1</translation>
    </message>
    <message>
        <source>spectrogram: %1</source>
        <translation>spectrogram: %1</translation>
    </message>
    <message>
        <source>spectrogram: -o %1 is the input %2 itself; nothing was written</source>
        <translation>spectrogram: -o %1 is the input %2 itself; nothing was written</translation>
    </message>
    <message>
        <source>spectrogram: %1 holds %2 frames, fewer than the FFT&apos;s %3: it is transformed once, windowed on its own length and padded with zeros (levels are kept; the resolution is that of %2 frames)</source>
        <translation>spectrogram: %1 holds %2 frames, fewer than the FFT&apos;s %3: it is transformed once, windowed on its own length and padded with zeros (levels are kept; the resolution is that of %2 frames)</translation>
    </message>
    <message>
        <source>with --sigmf: cf32_le (the default), ci16_le or ci32_le (see sigmf)</source>
        <translation>with --sigmf: cf32_le (the default), ci16_le or ci32_le (see sigmf)</translation>
    </message>
    <message>
        <source>cf32_le (the default), ci16_le or ci32_le</source>
        <translation>cf32_le (the default), ci16_le or ci32_le</translation>
    </message>
    <message>
        <source>the decoded recording (in-phase left, quadrature right) or a SigMF pair</source>
        <translation>the decoded recording (in-phase left, quadrature right) or a SigMF pair</translation>
    </message>
    <message>
        <source>the colours&apos; span in dBFS, e.g. -100:-20 (default: from the data)</source>
        <translation>the colours&apos; span in dBFS, e.g. -100:-20 (default: from the data)</translation>
    </message>
    <message>
        <source>FILE is a decoded WAV or a SigMF pair (its .sigmf-meta or .sigmf-data). Frequency
across: the centre frequency (from the meta, or a download&apos;s file name) in the middle,
or offsets from the centre when there is none; time down; power in dBFS as colour.
Long recordings are averaged to fit the picture. A recording shorter than the
transform is windowed on its own length and padded, so levels stay true.</source>
        <translation>FILE is a decoded WAV or a SigMF pair (its .sigmf-meta or .sigmf-data). Frequency
across: the centre frequency (from the meta, or a download&apos;s file name) in the middle,
or offsets from the centre when there is none; time down; power in dBFS as colour.
Long recordings are averaged to fit the picture. A recording shorter than the
transform is windowed on its own length and padded, so levels stay true.</translation>
    </message>
    <message>
        <source>--datatype and --sha512 go with --sigmf</source>
        <translation>--datatype and --sha512 go with --sigmf</translation>
    </message>
    <message>
        <source>with --sigmf: the data file&apos;s SHA-512 in the meta (slower)</source>
        <translation>with --sigmf: the data file&apos;s SHA-512 in the meta (slower)</translation>
    </message>
    <message>
        <source>the data file&apos;s SHA-512 in the meta (the conversion takes several times as long)</source>
        <translation>the data file&apos;s SHA-512 in the meta (the conversion takes several times as long)</translation>
    </message>
    <message>
        <source>usage: vktctl %1 COMMAND [ARGS]</source>
        <translation>usage: vktctl %1 COMMAND [ARGS]</translation>
    </message>
    <message>
        <source>commands: %1 (vktctl --help describes them)</source>
        <translation>commands: %1 (vktctl --help describes them)</translation>
    </message>
    <message>
        <source>%1: cannot write %2: %3; nothing was done</source>
        <translation>%1: cannot write %2: %3; nothing was done</translation>
    </message>
    <message>
        <source>--range spans at most %1 dB, not %2</source>
        <translation>--range spans at most %1 dB, not %2</translation>
    </message>
    <message>
        <source>%1: no such file: %2</source>
        <translation>%1: no such file: %2</translation>
    </message>
    <message>
        <source>%1: cannot read %2: %3</source>
        <translation>%1: cannot read %2: %3</translation>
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
        <translation>Writes NAME.sigmf-data (in-phase then quadrature for every frame) and NAME.sigmf-meta.
cf32_le: 32-bit floats, full scale 1.0, the type SDR programs read; 24-bit samples are
exact in it, 32-bit samples keep their top 24 bits. ci16_le rounds every sample to 16
bits, ci32_le keeps all of them. The sample rate comes from the WAV header, the centre
frequency from a download&apos;s file name (File&lt;n&gt;_&lt;samples per second&gt;Spls_&lt;frequency&gt;Hz.WAV);
an existing NAME.sigmf-meta of the same recording keeps its swap and description.
A pair that would be written over an input, or twice, is refused before anything is
written. Prints both paths per file.</translation>
    </message>
    <message>
        <source>--new copies only what is not there; --overwrite replaces what is</source>
        <translation>--new copies only what is not there; --overwrite replaces what is</translation>
    </message>
    <message>
        <source>--iq takes %1, not %2</source>
        <translation>--iq takes %1, not %2</translation>
    </message>
    <message>
        <source>--iq goes with --stdout</source>
        <translation>--iq goes with --stdout</translation>
    </message>
    <message>
        <source>--iq writes decoded samples; --raw does not decode</source>
        <translation>--iq writes decoded samples; --raw does not decode</translation>
    </message>
    <message>
        <source>--stdout takes one recording: give its ROW</source>
        <translation>--stdout takes one recording: give its ROW</translation>
    </message>
    <message>
        <source>--stdout writes no file: --%1 does not go with it</source>
        <translation>--stdout writes no file: --%1 does not go with it</translation>
    </message>
    <message>
        <source>--stdout: standard output is a terminal; send it into a pipe or a file</source>
        <translation>--stdout: standard output is a terminal; send it into a pipe or a file</translation>
    </message>
    <message>
        <source>%1 copied, %2 skipped: already in %3.</source>
        <translation>%1 copied, %2 skipped: already in %3.</translation>
    </message>
    <message>
        <source>--backup and --no-backup exclude each other</source>
        <translation>--backup and --no-backup exclude each other</translation>
    </message>
    <message>
        <source>--backup names a folder: give the backup file&apos;s name</source>
        <translation>--backup names a folder: give the backup file&apos;s name</translation>
    </message>
    <message>
        <source>slots %1: no such folder for the backup %2</source>
        <translation>slots %1: no such folder for the backup %2</translation>
    </message>
    <message>
        <source>the backup would be written over %1, the file to send</source>
        <translation>the backup would be written over %1, the file to send</translation>
    </message>
    <message>
        <source>make every check, the synchronization and the version questions, then
say what would be sent and stop: nothing that changes the receiver
is sent (exit 0 when the update would start, 1 when a check refuses)</source>
        <translation>make every check, the synchronization and the version questions, then
say what would be sent and stop: nothing that changes the receiver
is sent (exit 0 when the update would start, 1 when a check refuses)</translation>
    </message>
    <message>
        <source>every row whose file is not yet in the folder (by the name the copy
would get); the others are skipped without a question</source>
        <translation>every row whose file is not yet in the folder (by the name the copy
would get); the others are skipped without a question</translation>
    </message>
    <message>
        <source>write the copy of ROW to stdout instead of a file, as it comes: the WAV
(its header says the length is open), the raw blocks with --raw</source>
        <translation>write the copy of ROW to stdout instead of a file, as it comes: the WAV
(its header says the length is open), the raw blocks with --raw</translation>
    </message>
    <message>
        <source>with --stdout: the bare samples as a SigMF data file holds them,
cf32_le or ci16_le (or ci32_le)</source>
        <translation>with --stdout: the bare samples as a SigMF data file holds them,
cf32_le or ci16_le (or ci32_le)</translation>
    </message>
    <message>
        <source>Audio becomes File&lt;n&gt;_&lt;samples per second&gt;Spls_&lt;frequency&gt;Hz.WAV, text .TXT, a screen
recording the bitmap File&lt;n&gt;_&lt;frequency&gt;Hz.BMP (or --image), raw 32-bit words .HEX.
The path of every saved file is printed on stdout. After --all the last line on stderr
sums up, after one line for each row that failed; after --new it counts the copied and
the skipped.
With --stdout the messages stay on stderr; a reader that closes the pipe ends the copy
with exit 1, Ctrl+C with 130, and no file is left behind.</source>
        <translation>Audio becomes File&lt;n&gt;_&lt;samples per second&gt;Spls_&lt;frequency&gt;Hz.WAV, text .TXT, a screen
recording the bitmap File&lt;n&gt;_&lt;frequency&gt;Hz.BMP (or --image), raw 32-bit words .HEX.
The path of every saved file is printed on stdout. After --all the last line on stderr
sums up, after one line for each row that failed; after --new it counts the copied and
the skipped.
With --stdout the messages stay on stderr; a reader that closes the pipe ends the copy
with exit 1, Ctrl+C with 130, and no file is left behind.</translation>
    </message>
    <message>
        <source>write, clear: first read the receiver&apos;s slots into this file
(default: slots-backup-YYYYMMDD-HHMMSS.Mem in the current folder)</source>
        <translation>write, clear: first read the receiver&apos;s slots into this file
(default: slots-backup-YYYYMMDD-HHMMSS.Mem in the current folder)</translation>
    </message>
    <message>
        <source>write, clear: no backup first</source>
        <translation>write, clear: no backup first</translation>
    </message>
    <message>
        <source>A read that does not get all 63 slots saves nothing; write takes only a complete file.
Before write and clear the receiver&apos;s 63 slots are read into a backup file (its path on
stdout); when that read fails, nothing is written.</source>
        <translation>A read that does not get all 63 slots saves nothing; write takes only a complete file.
Before write and clear the receiver&apos;s 63 slots are read into a backup file (its path on
stdout); when that read fails, nothing is written.</translation>
    </message>
    <message>
        <source>The receiver ended the connection right after it was made: another program (vktlink or a second vktctl) has probably connected to it; it serves one at a time.</source>
        <translation>The receiver ended the connection right after it was made: another program (vktlink or a second vktctl) has probably connected to it; it serves one at a time.</translation>
    </message>
    <message>
        <source>The receiver no longer answers.</source>
        <translation>The receiver no longer answers.</translation>
    </message>
    <message>
        <source>After a finished transfer the receiver is synchronized again and the result names its versions
before and after; after a failed one, where it stopped. Both name the image&apos;s SHA-256.</source>
        <translation>After a finished transfer the receiver is synchronized again and the result names its versions
before and after; after a failed one, where it stopped. Both name the image&apos;s SHA-256.</translation>
    </message>
    <message>
        <source>picture %1 of %2</source>
        <translation>picture %1 of %2</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>picture</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>pictures</translation>
    </message>
    <message>
        <source>Picture %1 of %2 was not taken; %3 %4 saved.</source>
        <translation>Picture %1 of %2 was not taken; %3 %4 saved.</translation>
    </message>
    <message>
        <source>%1 of %2 %3 saved.</source>
        <translation>%1 of %2 %3 saved.</translation>
    </message>
    <message>
        <source>Stopped by Ctrl+C: %1 of %2 %3 saved.</source>
        <translation>Stopped by Ctrl+C: %1 of %2 %3 saved.</translation>
    </message>
    <message>
        <source>All %1 %2 saved.</source>
        <translation>All %1 %2 saved.</translation>
    </message>
    <message>
        <source>--count takes a whole number from 1 on, not %1</source>
        <translation>--count takes a whole number from 1 on, not %1</translation>
    </message>
    <message>
        <source>--every takes seconds from 0 to 86400, not %1</source>
        <translation>--every takes seconds from 0 to 86400, not %1</translation>
    </message>
    <message>
        <source>--every needs --count</source>
        <translation>--every needs --count</translation>
    </message>
    <message>
        <source>-o names a folder: give the picture&apos;s file name (or --count)</source>
        <translation>-o names a folder: give the picture&apos;s file name (or --count)</translation>
    </message>
    <message>
        <source>scan N times, one picture each (see below)</source>
        <translation>scan N times, one picture each (see below)</translation>
    </message>
    <message>
        <source>with --count: start a scan this often (default: one after the other)</source>
        <translation>with --count: start a scan this often (default: one after the other)</translation>
    </message>
    <message>
        <source>With --count, -o names a folder, FOLDER/, for scan-0001.png, scan-0002.png ..., or a name
with one number pattern, FOLDER/NAME-%04d.bmp (or .png). The numbers go on after the highest
one already there, so nothing is written over. Each path is printed on stdout as soon as the
picture is saved; Ctrl+C keeps the pictures saved so far (exit 130).</source>
        <translation>With --count, -o names a folder, FOLDER/, for scan-0001.png, scan-0002.png ..., or a name
with one number pattern, FOLDER/NAME-%04d.bmp (or .png). The numbers go on after the highest
one already there, so nothing is written over. Each path is printed on stdout as soon as the
picture is saved; Ctrl+C keeps the pictures saved so far (exit 130).</translation>
    </message>
</context>
</TS>
