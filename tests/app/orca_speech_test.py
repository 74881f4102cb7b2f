#!/usr/bin/python3
"""Orca reads the widget aloud.

Starts the screen reader Orca with speech-dispatcher and espeak-ng in a
private desktop session with the accessibility bus (a11y_session), then the
widget on 5 March 2025; moves the month grid's selection with the arrow keys
and checks what Orca said. speech-dispatcher runs with a configuration of
its own whose output module hands every text it is to speak to a small
script: the script appends the text to a file and renders it with espeak-ng
into a WAV file of its own. The day's spoken name must be among the texts,
and its recording must not be silent.

    orca_speech_test.py PROGRAM SOURCE_DIR
Exits 77 (skipped) when a tool is missing, 1 on a failed check.
"""
import os
import struct
import subprocess
import sys
import wave

from a11y_session import check, run_in_session, wait_for

# The generic module plays nothing itself, but speech-dispatcher must open
# some audio output: libao (with its null device where there is no sound card).
SPEECHD_CONF = """\
AudioOutputMethod "libao"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
LanguageDefaultModule "zh" "capture"
LanguageDefaultModule "en" "capture"
"""

# sd_generic recodes the text to the charset of its language (Latin-1 when
# none is given): every language a client may ask for is UTF-8 here.
CAPTURE_CONF = """\
GenericExecuteSynth "/bin/sh {script} \\'$DATA\\'"
AddVoice "zh" "MALE1" "cmn"
AddVoice "en" "MALE1" "cmn"
""" + "".join('GenericLanguage "%s" "%s" "utf-8"\n' % (code, code)
              for code in ("zh", "zh-CN", "cmn", "en", "en-US", "c"))

CAPTURE_SH = """\
printf '%s\\n' "$1" >> "{dir}/spoken.txt"
n=$(wc -l < "{dir}/spoken.txt")
espeak-ng -v cmn -w "{dir}/speech-$n.wav" "$1"
"""


def peak(path):
    """The largest sample of a 16-bit mono WAV file, 0 for silence."""
    with wave.open(path) as w:
        if w.getsampwidth() != 2:
            raise AssertionError("%s: %d-byte samples" % (path, w.getsampwidth()))
        frames = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    return max((abs(s) for s in samples), default=0)


def configure_speech(env, work):
    speech = os.path.join(work, "speech")
    os.makedirs(speech)
    script = os.path.join(speech, "capture.sh")
    with open(script, "w") as f:
        f.write(CAPTURE_SH.format(dir=speech))
    conf = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(os.path.join(conf, "modules"))
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.write(SPEECHD_CONF)
    with open(os.path.join(conf, "modules", "capture.conf"), "w") as f:
        f.write(CAPTURE_CONF.format(script=script))
    return speech


def spoken(speech):
    try:
        with open(os.path.join(speech, "spoken.txt"), encoding="utf-8") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def main(program, source):
    return run_in_session(source, listen, program,
                          extra_tools=("orca", "speech-dispatcher", "espeak-ng"))


def listen(session, program):
    speech = configure_speech(session.env, session.work)
    prefs = os.path.join(session.work, "orca")
    os.makedirs(prefs)
    # Our own speech server, in the foreground so that it ends with the test.
    session.spawn(["speech-dispatcher", "--run-single", "--timeout", "0"],
                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = os.path.join(session.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket))
    window = session.start_widget(program)
    orca_log = open(os.path.join(session.work, "orca.log"), "w")
    session.spawn(["orca", "--replace", "--user-prefs", prefs], stdout=orca_log,
                  stderr=subprocess.STDOUT)
    # Orca announces itself once it runs and speech works.
    wait_for("Orca's first words", lambda: spoken(speech), 60)

    import pyatspi  # after the bus address is known

    def find_app():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Vesko日历" and app.childCount > 0:
                return app
        return None

    app = wait_for("the application on the bus", find_app, 30)
    table = wait_for("the month grid", lambda: pyatspi.findDescendant(
        app, lambda x: x.getRoleName() == "table", True))
    session.run(["xdotool", "windowactivate", "--sync", window])
    table.queryComponent().grabFocus()
    said_before = len(spoken(speech))
    session.key("Right")
    day = "农历二月初七"  # 6 March 2025, the day right of today
    lines = wait_for("Orca to speak the next day", lambda: [
        (i, line) for i, line in enumerate(spoken(speech)) if day in line and i >= said_before],
        30)
    index, line = lines[0]
    print("      Orca said: " + line)
    check("the spoken day", True, "2025年3月6日" in line or "3月6日" in line)
    recording = os.path.join(speech, "speech-%d.wav" % (index + 1))
    wait_for("the recording of the day", lambda: os.path.exists(recording) and peak(recording))
    loudest = peak(recording)
    print("      its recording: %d bytes, peak %d of 32767" % (os.path.getsize(recording),
                                                            loudest))
    check("the recording is not silent", True, loudest > 1000)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
