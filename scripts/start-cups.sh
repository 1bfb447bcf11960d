#!/bin/sh
# Brings up the print system the printer tests need, on a machine without
# systemd: starts cupsd when it is not running and adds two PDF queues when
# they are missing. Safe to run again and again. Needs root (lpadmin, cupsd).
#
# Packages: cups cups-client printer-driver-cups-pdf
set -eu

PRINTERS="证书打印机 vorvel-pdf-2"
PPD=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

# lpstat -r exits with 0 either way; only its text tells.
running() {
    LC_ALL=C lpstat -r 2>/dev/null | grep -q '^scheduler is running'
}

if ! running; then
    mkdir -p /run/cups
    /usr/sbin/cupsd
    tries=0
    until running; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "start-cups: cupsd did not answer within 10 s" >&2
            exit 1
        fi
        sleep 0.1
    done
fi

for name in $PRINTERS; do
    if ! lpstat -p "$name" >/dev/null 2>&1; then
        # lpadmin warns that printer drivers are deprecated; that is harmless.
        lpadmin -p "$name" -E -v cups-pdf:/ -m "$PPD"
    fi
    if ! lpstat -p "$name" >/dev/null 2>&1; then
        echo "start-cups: could not add the queue $name" >&2
        exit 1
    fi
    # cups-pdf turns jobs into PostScript and back; with the cairo renderer
    # the Latin text of a printed page stays readable to pdftotext.
    lpadmin -p "$name" -o pdftops-renderer-default=pdftocairo
done

out=$(sed -n 's/^Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
echo "start-cups: cupsd answers; queues: $(lpstat -e | tr '\n' ' ')"
echo "start-cups: cups-pdf writes PDFs to ${out:-\${HOME\}/PDF} of the job's user (root: /root/PDF)"
